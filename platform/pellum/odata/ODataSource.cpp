// Reader::odataSource: the connection is the service's URL (http or https),
// the selection the entity set read from it (appended to the URL's path as
// one encoded segment; empty reads the URL itself), the parameter text's
// name=value pairs become query options (a=1;b=2; gives ?a=1&b=2, each
// encoded) and the header text (@Header=name:value, repeated) the request
// headers (each as RequestHeader.h allows). The rows are read as ODataFetch.h says.

#include "platform/pellum/Exception.h"
#include "platform/pellum/ParameterText.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odata/ODataFetch.h"
#include "platform/pellum/odata/RequestHeader.h"

#include <cpprest/uri_builder.h>

namespace Vexaro::Reader {
namespace {

OData::Headers requestHeaders(const std::wstring& text) {
  const std::wstring marker = L"@Header=";
  OData::Headers headers;
  if (text.empty()) return headers;
  if (text.rfind(marker, 0) != 0)
    throw Exception("The OData header text must start with @Header=.", InvalidData);
  for (std::size_t start = marker.size(); start <= text.size();) {
    std::size_t end = text.find(marker, start);
    if (end == std::wstring::npos) end = text.size();
    const std::wstring entry = text.substr(start, end - start);
    const std::size_t colon = entry.find(L':');
    if (colon == std::wstring::npos || colon == 0)
      throw Exception("An OData header is not written @Header=name:value.", InvalidData);
    const std::wstring name = entry.substr(0, colon);
    const std::wstring value = entry.substr(colon + 1);
    OData::checkRequestHeader(name, value);
    headers.emplace_back(toUtf8(name), toUtf8(value));
    start = end + marker.size();
  }
  return headers;
}

std::string serviceUrl(const std::wstring& connection, const std::wstring& selection,
                       const std::wstring& parameters) {
  const std::string base = toUtf8(connection);
  if (!web::uri::validate(base))
    throw Exception("The OData service URL is not a valid URL.", InvalidData);
  web::uri_builder builder{web::uri(base)};
  if (!selection.empty()) builder.append_path(web::uri::encode_data_string(toUtf8(selection)));
  for (const auto& [name, value] : parameterPairs(parameters))
    builder.append_query(toUtf8(name), toUtf8(value), true);
  return builder.to_string();
}

}  // namespace

DataFrame odataSource(const WString& connection, const WString& selection, const WString& headers,
                      const WString& parameters) {
  return OData::fetchRows(serviceUrl(connection, selection, parameters), requestHeaders(headers));
}

}  // namespace Vexaro::Reader
