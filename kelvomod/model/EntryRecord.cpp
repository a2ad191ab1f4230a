#include "kelvomod/model/EntryRecord.h"

#include "kelvomod/runtime/NumberText.h"

namespace kelvo {

EntryRecord::EntryRecord(Context* context)
    : value(context), formula(context), ifText(context), thenText(context), elseText(context) {}

const std::map<std::wstring, std::wstring>& EntryRecord::textPropertiesWithSection() {
  if (section) textProperties.insert_or_assign(L"section", section);
  return textProperties;
}

void EntryRecord::addParameterText(const std::wstring& writtenName, const Value& v) {
  std::wstring text;
  if (v.kind == kind::text)
    text = v.text;
  else if (v.kind == kind::boolean)
    text = v.number != 0 ? L"true" : L"false";
  else if (v.kind == kind::integer || v.kind == kind::number)
    numberToText(v.number, text, true, -1);
  parameterNames.push_back(writtenName);
  parameterValues.push_back(std::move(text));
}

}  // namespace kelvo
