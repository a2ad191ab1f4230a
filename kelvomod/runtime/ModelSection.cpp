/*
 * Looks up a section's text property under the length limit of the work buffers.
 */
#include "kelvomod/runtime/ModelSection.h"

#include "kelvomod/runtime/AsciiCase.h"

namespace kelvo {

std::wstring ModelSection::property(const std::wstring& key, bool lowerValue) const {
  // With 255 usable places, a 256-character key finds nothing and a 300-character value loses 45.
  constexpr std::size_t kLimit = kPropertyBuffer - 1;
  if (key.size() > kLimit) return {};
  const auto found = textProperties.find(lowerAscii(key));
  if (found == textProperties.end()) return {};
  const std::wstring_view value = std::wstring_view(found->second).substr(0, kLimit);
  return lowerValue ? lowerAscii(value) : std::wstring(value);
}

}  // namespace kelvo
