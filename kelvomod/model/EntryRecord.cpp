/*
 * Resets an entry's work record for reuse and completes the properties that are handed on from it.
 */
#include "kelvomod/model/EntryRecord.h"

#include "kelvomod/runtime/NumberText.h"

namespace kelvo {
namespace {

// Releases a Value that differs from a new one bound to its context.
void releaseIfUsed(Value& v) {
  // Every field that can set a value apart from a new one has to be tested here; one left out
  // would let its content pass into the next entry.
  if (v.kind != kind::empty || v.number != 0 || !v.text.empty() || v.payload || v.array ||
      v.linked || v.location || v.binding || v.declaredType)
    v.release();
}

}  // namespace

EntryRecord::EntryRecord(Context* context)
    : value(context), formula(context), ifText(context), thenText(context), elseText(context) {}

void EntryRecord::reset() {
  // A member added to the record must be cleared here too, or it carries over. The optionals are
  // reset rather than emptied, since an empty text would still count as given.
  name.clear();
  writtenName.clear();
  formulaFlag = false;
  line = 0;
  releaseIfUsed(value);
  releaseIfUsed(formula);
  releaseIfUsed(ifText);
  releaseIfUsed(thenText);
  releaseIfUsed(elseText);
  valueArray.reset();
  listSlots.clear();
  levels.reset();
  synonyms.reset();
  dataSourceType.reset();
  connection.reset();
  selection.reset();
  content.reset();
  direction.reset();
  colIndex.reset();
  rowIndex.reset();
  modelName.reset();
  binding.reset();
  typeName.reset();
  comment.clear();
  numberProperties.clear();
  textProperties.clear();
  section = nullptr;
  valueText.clear();
  parametersText.clear();
  evaluationsText.clear();
  learnersText.clear();
  simulationText.clear();
  resultOptions.clear();
  parameterNames.clear();
  parameterValues.clear();
  substitutions.clear();
}

const std::map<std::wstring, std::wstring>& EntryRecord::textPropertiesWithSection() {
  // Overwrites, unlike setTextProperty, so the section key wins over a property the entry itself
  // called "section". Repeated calls give the same map.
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
  // Both lists grow on every call, even for an empty text, so a name and its value share one
  // index.
  parameterNames.push_back(writtenName);
  parameterValues.push_back(std::move(text));
}

}  // namespace kelvo
