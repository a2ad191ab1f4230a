#include "platform/pellum/odata/ODataFetch.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/JsonScanner.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Watchdog.h"

#include <cpprest/http_client.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

namespace Vexaro::OData {
namespace {

using web::uri;
using Clock = std::chrono::steady_clock;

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

int portOf(const uri& address) {
  if (address.port() > 0) return address.port();
  return address.scheme() == "https" ? 443 : 80;
}

bool sameOrigin(const uri& a, const uri& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && portOf(a) == portOf(b);
}

// The time allowed for a whole read: its token is cancelled once the time
// is up, which breaks off the request under way.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds allowed)
      : allowed_(allowed),
        end_(Clock::now() + allowed),
        watcher_(end_, [this] { source_.cancel(); }) {}

  pplx::cancellation_token token() const { return source_.get_token(); }
  std::chrono::milliseconds left() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now());
  }
  bool passed() const { return Clock::now() >= end_; }
  [[noreturn]] void exceeded(const uri& address) const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", allowed_.count() / 1000.0);
    fail(address, std::string("is not read within the ") + seconds + " s allowed");
  }

 private:
  const std::chrono::milliseconds allowed_;
  const Clock::time_point end_;
  pplx::cancellation_token_source source_;
  const Watchdog watcher_;  // last: it starts once the members above are made
};

// Cancels a request when it goes out of scope, so that a request given up
// (an answer past the size cap) does not go on downloading.
class RequestToken {
 public:
  explicit RequestToken(pplx::cancellation_token read)
      : source_(pplx::cancellation_token_source::create_linked_source(read)) {}
  ~RequestToken() { source_.cancel(); }
  RequestToken(const RequestToken&) = delete;
  RequestToken& operator=(const RequestToken&) = delete;
  pplx::cancellation_token token() const { return source_.get_token(); }

 private:
  pplx::cancellation_token_source source_;
};

// Fetches the answers of one service. Every address it requests is on the
// service's origin (scheme, host and port): a redirect elsewhere fails, so
// the custom headers reach that origin only. All requests share one
// deadline and one size cap.
class Fetcher {
 public:
  Fetcher(const uri& service, const Headers& headers, const Limits& limits)
      : service_(service), headers_(headers), limits_(limits), deadline_(limits.timeout) {}

  // The answer's body at address, following redirects within the origin.
  std::string get(uri address) {
    for (int redirects = 0;; ++redirects) {
      if (deadline_.passed()) deadline_.exceeded(address);
      const RequestToken cancel(deadline_.token());
      web::http::client::http_client_config config;
      // The deadline breaks the request off; the client's own timeout,
      // which restarts whenever data come, only backs it up.
      config.set_timeout(deadline_.left() + std::chrono::seconds(1));
      config.set_max_redirects(0);
      web::http::client::http_client client(address.authority(), config);
      web::http::http_request request(web::http::methods::GET);
      request.set_request_uri(address.resource());
      request.headers().add("Accept", "application/json");
      for (const auto& [name, value] : headers_) request.headers().add(name, value);
      web::http::http_response response;
      try {
        response = client.request(request, cancel.token()).get();
      } catch (const std::exception& e) {
        if (deadline_.passed()) deadline_.exceeded(address);
        fail(address, std::string("cannot be reached: ") + e.what());
      }
      const web::http::status_code status = response.status_code();
      if (status >= 300 && status < 400 && response.headers().has("Location")) {
        if (redirects == limits_.maxRedirects) fail(address, "redirects too often");
        const uri target = resolved(address, response.headers()["Location"], "redirect");
        if (target.scheme() != address.scheme())
          fail(address, "redirects to another scheme, which is not followed");
        if (!sameOrigin(target, service_)) fail(address, "redirects to another server");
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
    text.reserve(response.headers().content_length());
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
      if (deadline_.passed()) deadline_.exceeded(address);
      fail(address, std::string("breaks off its answer: ") + e.what());
    }
    if (deadline_.passed()) deadline_.exceeded(address);
    received_ += text.size();
    return text;
  }

  const uri& service_;
  const Headers& headers_;
  const Limits& limits_;
  Deadline deadline_;
  std::size_t received_ = 0;
};

// Adds one row of the "value" array, without annotations (names holding
// "@"); the scanner stands at the row.
void addRow(const uri& address, std::string_view body, JsonScanner& page,
            RecordFrameBuilder& rows) {
  if (page.next() != '{') fail(address, "answers with a row that is not an object");
  const std::size_t start = page.position();
  page.expect('{');
  if (!page.take('}')) {
    do {
      page.string();
      page.expect(':');
      const char first = page.next();
      if (first == '{' || first == '[')
        fail(address, "answers with a row that holds an object or array as a value");
      page.value();
    } while (page.take(','));
    page.expect('}');
  }
  const web::json::value row =
      web::json::value::parse(std::string(body.substr(start, page.position() - start)));
  std::vector<std::pair<std::string, web::json::value>> kept;
  for (const auto& [name, cell] : row.as_object())
    if (name.find('@') == std::string::npos) kept.emplace_back(name, cell);
  rows.add(web::json::value::object(std::move(kept), true));
}

// Adds the rows of a page, read one by one so that only one row at a time
// is held as JSON values; gives the page's next link or "".
std::string addRows(const uri& address, std::string_view body, RecordFrameBuilder& rows) {
  std::string next;
  bool rowsSeen = false;
  try {
    JsonScanner page(body);
    if (page.next() == '{') {
      page.expect('{');
      if (!page.take('}')) {
        do {
          const std::string name = web::json::value::parse(std::string(page.string())).as_string();
          page.expect(':');
          if (name == "value" && page.next() == '[') {
            if (rowsSeen) fail(address, "answers with two \"value\" arrays");
            rowsSeen = true;
            page.expect('[');
            if (!page.take(']')) {
              do addRow(address, body, page, rows);
              while (page.take(','));
              page.expect(']');
            }
          } else if (name == "@odata.nextLink") {
            if (page.next() != '"') fail(address, "answers with a next link that is not a text");
            next = web::json::value::parse(std::string(page.string())).as_string();
          } else {
            page.value();
          }
        } while (page.take(','));
        page.expect('}');
      }
    } else {
      page.value();
    }
    if (!page.atEnd()) throw JsonScanner::Fault("text after the value");
  } catch (const JsonScanner::Fault&) {
    fail(address, "answers with text that is not JSON");
  } catch (const web::json::json_exception&) {
    fail(address, "answers with text that is not JSON");
  }
  if (!rowsSeen) fail(address, "answers without a \"value\" array of rows");
  return next;
}

}  // namespace

DataFrame fetchRows(const std::string& url, const Headers& headers, const Limits& limits) {
  const uri service = checkedUri(url, "service URL");
  // Columns follow the members' order in the rows.
  web::json::keep_object_element_order(true);
  std::wstring label;
  decodeUtf8(shown(service), label);
  RecordFrameBuilder rows{WString(label)};
  Fetcher fetcher(service, headers, limits);
  std::set<std::string> visited;
  uri address = service;
  for (int pages = 0;; ++pages) {
    if (pages == limits.maxPages) fail(service, "has more pages than are read");
    visited.insert(address.to_string());
    const std::string next = addRows(address, fetcher.get(address), rows);
    if (next.empty()) break;
    const uri following = resolved(address, next, "next page link");
    if (!sameOrigin(following, service))
      fail(service, "links its next page to another server, which is not followed");
    if (visited.count(following.to_string())) fail(service, "links its pages in a circle");
    address = following;
  }
  return rows.take();
}

}  // namespace Vexaro::OData
