/*
 * Reads OData services from a local fixture server, which answers fixed targets with prepared
 * responses and records the requests it gets. The cases go through the public reader, which splits
 * header and parameter texts, or straight to the fetch, which takes a URL, headers and limits.
 * From there an answer passes through redirects, next-page links and strict JSON reading into one
 * frame. Failures are compared by message, as the message tells the user which URL went wrong.
 * Responses must be registered before the fetch that asks for them.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odata/ODataFetch.h"
#include "support/FixtureServer.h"
#include "support/SamplingDraws.h"
#include "support/SourceResults.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>

namespace {

using namespace Vexaro;
using kelvo::test::cellsText;
using kelvo::test::failureOf;
using kelvo::test::FixtureServer;

// The text has to be well-formed UTF-8, as the result of the decoding is not looked at; here it is
// used for URLs.
WString wide(const std::string& text) {
  std::wstring out;
  decodeUtf8(text, out);
  return WString(out);
}

TEST(ODataSource, ReadsEveryPageWithHeadersAndQueryOptions) {
  FixtureServer server;
  // The target joins the service, the selection and the parameter. This page links the next one by
  // a full URL, and that one links the third relative to its own address: People?page=3 becomes
  // /svc/People?page=3.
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
  // Each @Header= starts a new header and only the first colon after it splits name from value, so
  // X-Trace keeps the value a:b. The parameter ends with its semicolon.
  const DataFrame people =
      Reader::odataSource(wide(server.origin() + "/svc"), L"People",
                          L"@Header=Authorization:Bearer t0k@Header=X-Trace:a:b", L"$top=5;");
  // The first part names the columns, each with a number that is 1 for the integers and 3 for the
  // texts here; the rows follow after the bars. The @odata.etag member makes no column.
  EXPECT_EQ(cellsText(people), "Id:1,Name:3|1,Ann|2,Bob|3,Cy");
  const std::string first = server.requests().at(0);
  EXPECT_NE(first.find("\r\nAuthorization:Bearer t0k\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("\r\nX-Trace:a:b\r\n"), std::string::npos) << first;
  // A redirect within the scheme is followed; no rows give an empty frame.
  EXPECT_TRUE(Reader::odataSource(wide(server.origin() + "/svc"), L"Moved", L"", L"").empty());
  // Members other than the rows are passed over, whatever they hold; the
  // columns keep the rows' order.
  server.respond("/svc/Mixed",
                 FixtureServer::response("200 OK", R"({"@odata.count":2,"x":{"y":[1,{"z":null}]},
                   "value":[{"b":true,"a":"\u00e9"},{"a":null,"@odata.id":"q","b":false}]})"));
  // The booleans arrive as the texts true and false, and the null becomes an empty cell.
  EXPECT_EQ(cellsText(Reader::odataSource(wide(server.origin() + "/svc"), L"Mixed", L"", L"")),
            "b:3,a:3|true,\u00e9|false,");
}

TEST(ODataSource, FailsClearlyOnBadServicesAndAnswers) {
  FixtureServer server;
  // More than 4,000 characters, well over what the small limits below let through, yet valid JSON,
  // so only the size can fail it.
  const std::string big = R"({"value":[{"a":")" + std::string(4000, 'x') + R"("}]})";
  server.respond("/error", FixtureServer::response("500 Internal Server Error", "{}"));
  server.respond("/text", FixtureServer::response("200 OK", "<html>"));
  server.respond("/shape", FixtureServer::response("200 OK", R"({"rows":[]})"));
  // A change of scheme is refused even on the same host and even from http to https.
  server.respond("/upgrade",
                 FixtureServer::response("301 Moved", "", "Location: https://127.0.0.1/x\r\n"));
  server.respond("/away",
                 FixtureServer::response(
                     "200 OK", R"({"value":[{"a":1}],"@odata.nextLink":"http://127.0.0.2/x"})"));
  // The page names itself as its next page; without a check for links already followed the read
  // would go on adding the same row.
  server.respond("/circle", FixtureServer::response(
                                "200 OK", R"({"value":[{"a":1}],"@odata.nextLink":"/circle"})"));
  server.respond("/big", FixtureServer::response("200 OK", big));
  // Chunked answers announce no total length, so the cap has to hold for the bytes as they arrive.
  // The chunk size fa0 is hexadecimal for the 4,000 blanks.
  server.respond("/chunked",
                 "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                     std::string("fa0\r\n") + std::string(4000, ' ') + "\r\n0\r\n\r\n");
  server.respond("/slow", "hang");
  const std::string service = "The OData service " + server.origin();
  // The first limit is the 0.3 s named in the message for /slow. The limits are passed only for
  // /big, /chunked and /slow; the other fetches run with the defaults.
  const OData::Limits small{std::chrono::milliseconds(300), 1000, 5, 100};
  // Each call is wrapped in a function so that the loop below can run it and catch its message.
  // The last two header cases concern characters that would break the header lines: a carriage
  // return ends a line, and a blank may not stand in a name.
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
      {"The value of header 'A' holds a control character (U+000D): only a tab may stand in a "
       "header's value.",
       [&] { Reader::odataSource(wide(server.origin()), L"", L"@Header=A:x\r\nHost:y", L""); }},
      {"The header name 'X A' is not an HTTP token",
       [&] { Reader::odataSource(wide(server.origin()), L"", L"@Header=X A:x", L""); }},
  };
  // Only the beginning is compared, cut to the length of the expected text, so a message may go on
  // after it, as the one on the header name does.
  for (const auto& [message, call] : cases)
    EXPECT_EQ(failureOf(call).substr(0, message.size()), message);
  EXPECT_EQ(failureOf([&] { OData::fetchRows(server.origin() + "/slow", {}, small); }),
            service + "/slow is not read within the 0.3 s allowed.");
  // The reason after the colon depends on the system, so the text is checked only as a prefix:
  // rfind from position 0 finds it there or nowhere.
  EXPECT_EQ(failureOf([] {
              OData::fetchRows("http://127.0.0.1:1/x", {});
            }).rfind("The OData service http://127.0.0.1:1/x cannot be reached: ", 0),
            0u);
}

// Each page is read strictly, also where it is read piece by piece.
TEST(ODataSource, FailsClearlyOnBadPages) {
  FixtureServer server;
  // Two kinds of message occur: this one when the answer is not proper JSON or lacks the expected
  // shape, the next when its rows do not form a table.
  const auto says = [&](const std::string& target, const std::string& what) {
    return "The OData service " + server.origin() + target + " " + what + ".";
  };
  const auto noTable = [&](const std::string& target, const std::string& what) {
    return "File '" + server.origin() + target + "' holds no table: " + what + ".";
  };
  const std::string notJson = "answers with text that is not JSON";
  // Each entry is a target, a body and the full message. The nesting of /deep stands in a member
  // that is not used for the rows, so members passed over are parsed too, with a limit on their
  // depth. A record must have the same members as the first, and /repeated shows that a name given
  // twice breaks this already in record 1.
  const std::string cases[][3] = {
      {"/comma", R"({"value":[{"a":1}],})", says("/comma", notJson)},
      {"/after", R"({"value":[{"a":1}]} x)", says("/after", notJson)},
      {"/escape", R"({"value":[{"a":"\x"}]})", says("/escape", notJson)},
      {"/zero", R"({"value":[{"a":01}]})", says("/zero", notJson)},
      {"/open", R"({"value":[{"a":1})", says("/open", notJson)},
      {"/deep", R"({"x":)" + std::string(300, '[') + std::string(300, ']') + R"(,"value":[]})",
       says("/deep", notJson)},
      {"/nested", R"({"value":[{"a":{"b":1}}]})",
       says("/nested", "answers with a row that holds an object or array as a value")},
      {"/array", "[]", says("/array", "answers without a \"value\" array of rows")},
      {"/twice", R"({"value":[],"value":[]})", says("/twice", "answers with two \"value\" arrays")},
      {"/link", R"({"value":[],"@odata.nextLink":{"a":1}})",
       says("/link", "answers with a next link that is not a text")},
      {"/members", R"({"value":[{"a":1},{"b":2}]})",
       noTable("/members", "record 2 does not have the members of the first")},
      {"/repeated", R"({"value":[{"a":1,"a":2}]})",
       noTable("/repeated", "record 1 does not have the members of the first")},
  };
  for (const auto& [target, body, message] : cases) {
    server.respond(target, FixtureServer::response("200 OK", body));
    const std::string url = server.origin() + target;
    EXPECT_EQ(failureOf([&] { OData::fetchRows(url, {}); }), message);
  }
}

// The location goes into the header as it is, so it may be a full URL, a path or a URL without its
// scheme.
std::string redirectTo(const std::string& location) {
  return FixtureServer::response("302 Found", "", "Location: " + location + "\r\n");
}

// One row and a link. The link is pasted into the JSON without escaping, so it must not hold
// quotes or backslashes.
std::string pageLinkedTo(const std::string& next) {
  return FixtureServer::response("200 OK",
                                 R"({"value":[{"a":1}],"@odata.nextLink":")" + next + R"("})");
}

// Every way off the service's server fails the read before the other
// server is asked anything, so the request headers never reach it.
TEST(ODataSource, NeverLeavesTheServiceServer) {
  // Two servers with different origins: the second records whether anything reaches it, the first
  // is the service under test.
  FixtureServer server;
  FixtureServer other;
  const std::string away = other.origin() + "/rows";
  other.respond("/rows", FixtureServer::response("200 OK", R"({"value":[{"a":2}]})"));
  server.respond("/port", redirectTo(away));
  server.respond("/metadata", redirectTo("http://169.254.169.254/latest/meta-data/"));
  // Cut from the two slashes on, the location has no scheme and takes that of the request, but it
  // still names the other server.
  server.respond("/network", redirectTo(away.substr(away.find("//"))));
  // The check has to be made at each hop: /hop stays on the server and only /second leaves it, so
  // the message names /second. In the same way /paged fails at the page it links to.
  server.respond("/hop", redirectTo("/second"));
  server.respond("/second", redirectTo(away));
  server.respond("/paged", pageLinkedTo("/moved"));
  server.respond("/moved", redirectTo(away));
  server.respond("/linked", pageLinkedTo(away));
  // A full URL is no reason to refuse as such; this one points back to the same server and is
  // followed.
  server.respond("/within", redirectTo(server.origin() + "/rows"));
  server.respond("/rows", FixtureServer::response("200 OK", R"({"value":[{"a":1}]})"));
  const std::string service = "The OData service " + server.origin();
  const std::pair<std::string, std::string> cases[] = {
      {"/port", service + "/port redirects to another server."},
      {"/metadata", service + "/metadata redirects to another server."},
      {"/network", service + "/network redirects to another server."},
      {"/hop", service + "/second redirects to another server."},
      {"/paged", service + "/moved redirects to another server."},
      {"/linked",
       service + "/linked links its next page to another server, which is not followed."},
  };
  const OData::Headers headers{{"Authorization", "Bearer t0k"}};
  for (const auto& [target, message] : cases) {
    const std::string url = server.origin() + target;
    EXPECT_EQ(failureOf([&] { OData::fetchRows(url, headers); }), message);
  }
  // The row with 1 comes from the service; the other server would have given 2.
  EXPECT_EQ(cellsText(OData::fetchRows(server.origin() + "/within", headers)), "a:1|1");
  // A failing message alone would not show that the other server was left alone, so its list of
  // requests is checked too.
  EXPECT_TRUE(other.requests().empty());
  // The header must go with each request to the service, also after a redirect and for a next
  // page.
  for (const std::string& head : server.requests())
    EXPECT_NE(head.find("\r\nAuthorization:Bearer t0k\r\n"), std::string::npos) << head;
}

// The time limit holds for all pages together, also while an answer is
// still coming in.
TEST(ODataSource, OneDeadlineBoundsTheWholeRead) {
  FixtureServer server;
  // Three pages, each sent in four parts 50 ms apart.
  server.respondSlowly("/p1", pageLinkedTo("/p2"), std::chrono::milliseconds(50));
  server.respondSlowly("/p2", pageLinkedTo("/p3"), std::chrono::milliseconds(50));
  server.respondSlowly("/p3", FixtureServer::response("200 OK", R"({"value":[{"a":3}]})"),
                       std::chrono::milliseconds(50));
  // The default limits leave enough time for all three pages, so the slow sending by itself is no
  // failure.
  EXPECT_EQ(cellsText(OData::fetchRows(server.origin() + "/p1", {})), "a:1|1|1|3");
  // A page takes about 4 * 50 = 200 ms, well under the limit, but the three together take about
  // 600 ms. Only a deadline shared by the pages fails this read; one started afresh for each page
  // would pass it.
  const OData::Limits half{std::chrono::milliseconds(500)};
  // Which page is being read at the deadline depends on timing, so the message is checked up to
  // the /p and then for its ending.
  const std::string paged = failureOf([&] { OData::fetchRows(server.origin() + "/p1", {}, half); });
  EXPECT_EQ(paged.rfind("The OData service " + server.origin() + "/p", 0), 0u) << paged;
  EXPECT_NE(paged.find(" is not read within the 0.5 s allowed."), std::string::npos) << paged;

  // One answer that takes 4 s is broken off at the deadline.
  server.respondSlowly("/drip", FixtureServer::response("200 OK", R"({"value":[{"a":1}]})"),
                       std::chrono::seconds(1));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failureOf([&] {
              OData::fetchRows(server.origin() + "/drip", {}, {std::chrono::milliseconds(300)});
            }),
            "The OData service " + server.origin() + "/drip is not read within the 0.3 s allowed.");
  // The bound lies between the limit of 0.3 s and the 4 s of the full answer, with room for a slow
  // machine. A read that looked at the clock only after the whole answer would miss it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A row of 100,000 members reads as 100,000 columns in the row's order.
TEST(ODataSource, ReadsAVeryWideRow) {
  constexpr std::size_t members = 100'000;
  std::string row;
  // Builds {"m0":0,"m1":3,"m2":6 and so on; the opening brace comes with the first member and a
  // comma with each later one. The values end at 299,997, within the int range.
  for (std::size_t m = 0; m < members; ++m)
    row += (m ? ",\"m" : "{\"m") + std::to_string(m) + "\":" + std::to_string(m * 3);
  row += "}";
  FixtureServer server;
  server.respond("/wide",
                 FixtureServer::response("200 OK", R"({"value":[)" + row + "," + row + "]}"));
  const DataFrame wide = OData::fetchRows(server.origin() + "/wide", {});
  // The counts are asserted, not merely expected, as the loop below indexes by them.
  ASSERT_EQ(wide.getNumCols(), members);
  ASSERT_EQ(wide.getNumRows(), 2u);
  ASSERT_EQ(wide.getColNames().size(), members);
  // The first two, one from the middle and the last are enough to show a shifted or reordered
  // column, since name and value both depend on m. The value is read from the second row.
  for (const std::size_t m : {std::size_t{0}, std::size_t{1}, std::size_t{54'321}, members - 1}) {
    EXPECT_EQ(toUtf8(wide.getColName(m)), "m" + std::to_string(m));
    EXPECT_EQ(toUtf8(wide.getColNames().items()[m]), "m" + std::to_string(m));
    EXPECT_EQ(wide.getTypeCode(m), IntegerType);
    EXPECT_EQ(wide(1, m).toInt(), static_cast<int>(m * 3));
  }
}

// AddressSanitizer keeps freed memory in quarantine, so the peak resident
// size tells nothing there, and makes each row many times dearer: its
// builds read a twentieth of the page and skip the memory bound.
#ifdef KELVO_TEST_ADDRESS_SANITIZER
constexpr bool residentSizeTells = false;
constexpr std::size_t largePageBytes = 1'000'000;
#else
constexpr bool residentSizeTells = true;
// Large enough for the growth of the process to stand out from its other memory use.
constexpr std::size_t largePageBytes = 20'000'000;
#endif

// On Linux ru_maxrss is in kilobytes. It is a high-water mark that does not fall when memory is
// freed, so only a difference of two readings says something about the work between them.
long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A page of 20 MB (largePageBytes): the rows are read one by one into the
// frame.
TEST(ODataSourceMemory, ReadsALargePageRowByRow) {
  FixtureServer server;
  std::string body = R"({"@odata.context":"$metadata#People","value":[)";
  std::size_t rows = 0;
  // The size is tested before a row is added, so the body ends at or slightly past the wanted
  // size, and rows holds the number written.
  for (; body.size() < largePageBytes; ++rows)
    body += (rows ? ",{" : "{") + std::string(R"("@odata.etag":"W/1","Id":)") +
            std::to_string(rows) + R"(,"Name":"person )" + std::to_string(rows) + R"(","Score":)" +
            std::to_string(rows) + R"(.5,"A":1,"B":2,"C":3,"D":4,"E":5,"F":6,"G":7,"H":8})";
  body += "]}";
  server.respond("/people", FixtureServer::response("200 OK", body));
  const std::size_t size = body.size();
  // Assigning an empty string gives up the page's buffer, which clear() would be free to keep; the
  // size was saved before it.
  body = std::string();
  // Taken after the page was built and handed to the server, so the difference below covers only
  // what the fetch adds to the peak.
  const long before = peakResidentKilobytes();
  const DataFrame people = OData::fetchRows(server.origin() + "/people", {});
  // The frame's cells, the page's text and the server's copy of it stay
  // within twelve times the page.
  if (residentSizeTells) {
    // The reading is turned into bytes to match the page size; for 20 MB the bound is about 240
    // MB.
    EXPECT_LT(std::size_t(peakResidentKilobytes() - before) * 1024, 12 * size);
  }
  // Must hold before the last row is read by its index.
  ASSERT_EQ(people.getNumRows(), rows);
  const auto rowText = [&](std::size_t row) {
    return toUtf8(people(row, 0).toString() + L"," + people(row, 1).toString() + L"," +
                  people(row, 2).toString());
  };
  // The annotation comes first in each row of the page, yet Id is column 0, so skipped members
  // leave no gap.
  EXPECT_EQ(
      toUtf8(people.getColName(0) + L"," + people.getColName(1) + L"," + people.getColName(2)),
      "Id,Name,Score");
  EXPECT_EQ(people.getTypeCode(0), IntegerType);
  EXPECT_EQ(people.getTypeCode(1), TextType);
  // The scores end in .5 and make a number column, while the whole numbers of Id stay integers.
  EXPECT_EQ(people.getTypeCode(2), NumberType);
  EXPECT_EQ(rowText(0), "0,person 0,0.5");
  const std::string last = std::to_string(rows - 1);
  // The last row shows that nothing was lost or shifted over the whole length of the page.
  EXPECT_EQ(rowText(rows - 1), last + ",person " + last + "," + last + ".5");
}

}  // namespace
