/*
 * Splits a parameter text at the semicolons and each non-empty piece at its first equals sign, in
 * one pass that a malformed piece ends with an exception.
 */
#include "platform/pellum/ParameterText.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro {

std::vector<ParameterPair> parameterPairs(const std::wstring& parameters) {
  std::vector<ParameterPair> pairs;
  std::size_t start = 0;
  while (start < parameters.size()) {
    std::size_t end = parameters.find(L';', start);
    if (end == std::wstring::npos) end = parameters.size();
    const std::wstring piece = parameters.substr(start, end - start);
    if (!piece.empty()) {
      const std::size_t equals = piece.find(L'=');
      if (equals == std::wstring::npos || equals == 0)
        throw Exception("The parameter " + quoted(piece) + " is not written name=value.",
                        InvalidData);
      // x=b=c gives the name x and the value b=c; x= gives an empty value.
      pairs.emplace_back(piece.substr(0, equals), piece.substr(equals + 1));
    }
    start = end + 1;
  }
  return pairs;
}

}  // namespace Vexaro
