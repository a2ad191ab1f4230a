#pragma once
// Reads the rows of an OData service: the JSON "value" array of the
// service's answer, page after page while an answer holds an
// "@odata.nextLink". Only http and https are spoken. Every request stays
// on the service's scheme, host and port: a redirect or a next page
// elsewhere fails the read, so the request headers reach no other server.
// The whole read (all pages and redirects) has one deadline, the answers
// together a size cap; the rows are read one at a time into the frame, so
// that a page is never held as a whole as JSON values. Annotation members
// of the rows (names holding "@") are left out. Failures throw
// Vexaro::Exception naming the service without its query or user part.

#include "platform/pellum/DataFrame.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Vexaro::OData {

struct Limits {
  std::chrono::milliseconds timeout{std::chrono::seconds(60)};  // the whole read
  std::size_t maxBytes = std::size_t{256} << 20;                // all pages together
  int maxRedirects = 5;
  int maxPages = 10000;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// The rows of every page from url (UTF-8) on, as a frame (see
// Reader::jsonFile for an array of records); no rows give an empty frame.
DataFrame fetchRows(const std::string& url, const Headers& headers,
                    const Limits& limits = Limits());

}  // namespace Vexaro::OData
