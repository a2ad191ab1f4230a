#include "platform/pellum/odata/ODataFetch.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/http_client.h>

#include <cstdint>
#include <set>
#include <vector>

namespace Vexaro::OData {
namespace {

using web::uri;

// The URL for messages: scheme, host, port and path only.
std::string shown(const uri& address) {
  return address.scheme() + "://" + address.host() +
         (address.port() > 0 ? ":" + std::to_string(address.port()) : "") + address.path();
}

[[noreturn]] void fail(const uri& address, const std::string& what) {
  throw Exception("The OData service " + shown(address) + " " + what + ".", InvalidData);
}

uri checkedUri(const std::string& text, const std::string& what) {
  if (!uri::validate(text))
    throw Exception("The OData " + what + " is not a valid URL.", InvalidData);
  uri address(text);
  if ((address.scheme() != "http" && address.scheme() != "https") || address.host().empty())
    throw Exception("The OData " + what + " must be an http or https URL.", InvalidData);
  return address;
}

uri resolved(const uri& base, const std::string& link, const std::string& what) {
  if (link.rfind("http://", 0) == 0 || link.rfind("https://", 0) == 0)
    return checkedUri(link, what);
  return checkedUri(base.resolve_uri(link), what);
}

bool sameOrigin(const uri& a, const uri& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

class Fetcher {
 public:
  Fetcher(const Headers& headers, const Limits& limits) : headers_(headers), limits_(limits) {}

  // The answer's body at address, following redirects within its scheme.
  std::string get(uri address) {
    for (int redirects = 0;; ++redirects) {
      web::http::client::http_client_config config;
      config.set_timeout(limits_.timeout);
      config.set_max_redirects(0);
      web::http::client::http_client client(address.authority(), config);
      web::http::http_request request(web::http::methods::GET);
      request.set_request_uri(address.resource());
      request.headers().add("Accept", "application/json");
      for (const auto& [name, value] : headers_) request.headers().add(name, value);
      web::http::http_response response;
      try {
        response = client.request(request).get();
      } catch (const std::exception& e) {
        fail(address, std::string("cannot be reached: ") + e.what());
      }
      const web::http::status_code status = response.status_code();
      if (status >= 300 && status < 400 && response.headers().has("Location")) {
        if (redirects == limits_.maxRedirects) fail(address, "redirects too often");
        const uri target = resolved(address, response.headers()["Location"], "redirect");
        if (target.scheme() != address.scheme())
          fail(address, "redirects to another scheme, which is not followed");
        address = target;
        continue;
      }
      if (status != web::http::status_codes::OK)
        fail(address, "answers HTTP " + std::to_string(status) + " " + response.reason_phrase());
      return body(address, response);
    }
  }

 private:
  std::string body(const uri& address, web::http::http_response& response) {
    const std::size_t allowed = limits_.maxBytes - received_;
    if (response.headers().content_length() > allowed)
      fail(address, "answers more than the size cap allows");
    std::string text;
    try {
      auto stream = response.body().streambuf();
      std::vector<std::uint8_t> piece(64 * 1024);
      for (;;) {
        const std::size_t got = stream.getn(piece.data(), piece.size()).get();
        if (got == 0) break;
        if (got > allowed - text.size()) fail(address, "answers more than the size cap allows");
        text.append(reinterpret_cast<const char*>(piece.data()), got);
      }
    } catch (const Exception&) {
      throw;
    } catch (const std::exception& e) {
      fail(address, std::string("breaks off its answer: ") + e.what());
    }
    received_ += text.size();
    return text;
  }

  const Headers& headers_;
  const Limits& limits_;
  std::size_t received_ = 0;
};

// Appends the page's rows, without annotations; gives its next link or "".
std::string addRows(const uri& address, const std::string& body, web::json::array& rows) {
  web::json::value page;
  try {
    page = web::json::value::parse(body);
  } catch (const std::exception&) {
    fail(address, "answers with text that is not JSON");
  }
  if (!page.is_object() || !page.has_array_field("value"))
    fail(address, "answers without a \"value\" array of rows");
  for (const web::json::value& row : page.at("value").as_array()) {
    if (!row.is_object()) fail(address, "answers with a row that is not an object");
    web::json::value kept = web::json::value::object(true);
    for (const auto& [name, cell] : row.as_object())
      if (name.find('@') == std::string::npos) kept[name] = cell;
    rows[rows.size()] = kept;
  }
  if (!page.has_field("@odata.nextLink")) return std::string();
  const web::json::value& next = page.at("@odata.nextLink");
  if (!next.is_string()) fail(address, "answers with a next link that is not a text");
  return next.as_string();
}

}  // namespace

DataFrame fetchRows(const std::string& url, const Headers& headers, const Limits& limits) {
  const uri service = checkedUri(url, "service URL");
  Fetcher fetcher(headers, limits);
  web::json::value rows = web::json::value::array();
  std::set<std::string> visited;
  uri address = service;
  for (int pages = 0;; ++pages) {
    if (pages == limits.maxPages) fail(service, "has more pages than are read");
    visited.insert(address.to_string());
    const std::string next = addRows(address, fetcher.get(address), rows.as_array());
    if (next.empty()) break;
    const uri following = resolved(address, next, "next page link");
    if (!sameOrigin(following, service))
      fail(service, "links its next page to another server, which is not followed");
    if (visited.count(following.to_string())) fail(service, "links its pages in a circle");
    address = following;
  }
  if (rows.size() == 0) return DataFrame();
  std::wstring label;
  decodeUtf8(shown(service), label);
  return frameFromRecords(rows.as_array(), WString(label));
}

}  // namespace Vexaro::OData
