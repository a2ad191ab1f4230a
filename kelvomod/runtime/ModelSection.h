#pragma once
// The part that every section record of a data-science model starts with:
// a name, number and text properties and a text. The model reader derives
// the records of each section kind from it.

#include <string>
#include <unordered_map>

namespace kelvo {

class ModelSection {
 public:
  // Keys and values are handled in work buffers of this many characters,
  // the terminating null included.
  static constexpr std::size_t kPropertyBuffer = 256;

  virtual ~ModelSection() = default;

  // The text property of the key (lower-cased: the properties are stored
  // under lower-case keys), lower-cased itself when lowerValue is set; empty
  // when there is none. A key longer than the buffer matches nothing; a
  // value is cut to the buffer.
  std::wstring property(const std::wstring& key, bool lowerValue) const;

  std::wstring name;
  std::unordered_map<std::wstring, double> numberProperties;
  std::unordered_map<std::wstring, std::wstring> textProperties;
  std::wstring text;
};

}  // namespace kelvo
