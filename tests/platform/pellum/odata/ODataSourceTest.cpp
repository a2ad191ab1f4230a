#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odata/ODataFetch.h"
#include "support/FixtureServer.h"
#include "support/SourceResults.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Vexaro;
using kelvo::test::cellsText;
using kelvo::test::failureOf;
using kelvo::test::FixtureServer;

WString wide(const std::string& text) {
  std::wstring out;
  decodeUtf8(text, out);
  return WString(out);
}

TEST(ODataSource, ReadsEveryPageWithHeadersAndQueryOptions) {
  FixtureServer server;
  server.respond(
      "/svc/People?$top=5",
      FixtureServer::response(
          "200 OK", R"({"@odata.context":"x","value":[{"@odata.etag":"W/1","Id":1,"Name":"Ann"}],
                     "@odata.nextLink":")" +
                        server.origin() + R"(/svc/People?page=2"})"));
  server.respond(
      "/svc/People?page=2",
      FixtureServer::response(
          "200 OK", R"({"value":[{"Id":2,"Name":"Bob"}],"@odata.nextLink":"People?page=3"})"));
  server.respond("/svc/People?page=3",
                 FixtureServer::response("200 OK", R"({"value":[{"Id":3,"Name":"Cy"}]})"));
  server.respond("/svc/Moved",
                 FixtureServer::response("302 Found", "", "Location: /svc/Empty\r\n"));
  server.respond("/svc/Empty", FixtureServer::response("200 OK", R"({"value":[]})"));
  const DataFrame people =
      Reader::odataSource(wide(server.origin() + "/svc"), L"People",
                          L"@Header=Authorization:Bearer t0k@Header=X-Trace:a:b", L"$top=5;");
  EXPECT_EQ(cellsText(people), "Id:1,Name:3|1,Ann|2,Bob|3,Cy");
  const std::string first = server.requests().at(0);
  EXPECT_NE(first.find("\r\nAuthorization:Bearer t0k\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("\r\nX-Trace:a:b\r\n"), std::string::npos) << first;
  // A redirect within the scheme is followed; no rows give an empty frame.
  EXPECT_TRUE(Reader::odataSource(wide(server.origin() + "/svc"), L"Moved", L"", L"").empty());
}

TEST(ODataSource, FailsClearlyOnBadServicesAndAnswers) {
  FixtureServer server;
  const std::string big = R"({"value":[{"a":")" + std::string(4000, 'x') + R"("}]})";
  server.respond("/error", FixtureServer::response("500 Internal Server Error", "{}"));
  server.respond("/text", FixtureServer::response("200 OK", "<html>"));
  server.respond("/shape", FixtureServer::response("200 OK", R"({"rows":[]})"));
  server.respond("/upgrade",
                 FixtureServer::response("301 Moved", "", "Location: https://127.0.0.1/x\r\n"));
  server.respond("/away",
                 FixtureServer::response(
                     "200 OK", R"({"value":[{"a":1}],"@odata.nextLink":"http://127.0.0.2/x"})"));
  server.respond("/circle", FixtureServer::response(
                                "200 OK", R"({"value":[{"a":1}],"@odata.nextLink":"/circle"})"));
  server.respond("/big", FixtureServer::response("200 OK", big));
  server.respond("/chunked",
                 "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                     std::string("fa0\r\n") + std::string(4000, ' ') + "\r\n0\r\n\r\n");
  server.respond("/slow", "hang");
  const std::string service = "The OData service " + server.origin();
  const OData::Limits small{std::chrono::milliseconds(300), 1000, 5, 100};
  const std::pair<std::string, std::function<void()>> cases[] = {
      {"The OData service URL must be an http or https URL.",
       [] { Reader::odataSource(L"ftp://127.0.0.1/x", L"", L"", L""); }},
      {"The OData service URL must be an http or https URL.",
       [] { Reader::odataSource(L"file:///etc/passwd", L"", L"", L""); }},
      {service + "/error answers HTTP 500 Internal Server Error.",
       [&] { OData::fetchRows(server.origin() + "/error", {}); }},
      {service + "/text answers with text that is not JSON.",
       [&] { OData::fetchRows(server.origin() + "/text", {}); }},
      {service + "/shape answers without a \"value\" array of rows.",
       [&] { OData::fetchRows(server.origin() + "/shape", {}); }},
      {service + "/upgrade redirects to another scheme, which is not followed.",
       [&] { OData::fetchRows(server.origin() + "/upgrade", {}); }},
      {service + "/away links its next page to another server, which is not followed.",
       [&] { OData::fetchRows(server.origin() + "/away", {}); }},
      {service + "/circle links its pages in a circle.",
       [&] { OData::fetchRows(server.origin() + "/circle", {}); }},
      {service + "/big answers more than the size cap allows.",
       [&] { OData::fetchRows(server.origin() + "/big", {}, small); }},
      {service + "/chunked answers more than the size cap allows.",
       [&] { OData::fetchRows(server.origin() + "/chunked", {}, small); }},
      {"The parameter 'novalue' is not written name=value.",
       [&] { Reader::odataSource(wide(server.origin()), L"", L"", L"novalue;"); }},
      {"An OData header is not written @Header=name:value.",
       [&] { Reader::odataSource(wide(server.origin()), L"", L"@Header=novalue", L""); }},
      {"An OData header holds a line break.",
       [&] { Reader::odataSource(wide(server.origin()), L"", L"@Header=A:x\r\nHost:y", L""); }},
  };
  for (const auto& [message, call] : cases)
    EXPECT_EQ(failureOf(call).substr(0, message.size()), message);
  const std::string slow =
      failureOf([&] { OData::fetchRows(server.origin() + "/slow", {}, small); });
  EXPECT_EQ(slow.rfind(service + "/slow cannot be reached", 0), 0u) << slow;
}

}  // namespace
