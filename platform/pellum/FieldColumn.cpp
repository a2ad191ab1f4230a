/*
 * Builds a column from text fields added one by one, widening its type from integers to numbers to
 * texts as the fields require. The texts of parsed fields are not kept, so a text that follows a
 * parsed value puts the column in the Lost state. The fields then have to be added again from the
 * first after restartAsText. toColumn moves the collected values out and ends the building.
 */
#include "platform/pellum/FieldColumn.h"

#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>

namespace Vexaro {

// Returns false only for a text that is not valid UTF-8. A Lost column still returns true but
// ignores the field.
bool FieldColumn::add(std::string_view field) {
  if (state_ == Lost) return true;
  ++rows_;
  const bool empty = field.empty();
  if (empty || !emptyMask_.empty()) markEmpty(empty);
  // Counted before the switch, so becomeTexts sees the current field included in values_.
  if (!empty) ++values_;
  switch (state_) {
    case Integers:
      if (empty) {
        // A placeholder that keeps values and rows aligned; the mask marks it as empty.
        integers_.push_back(0);
      } else if (auto integer = parseInteger(field)) {
        integers_.push_back(*integer);
      } else if (auto number = parseNumber(field)) {
        becomeNumbers();
        numbers_.push_back(*number);
      } else {
        return becomeTexts(field);
      }
      return true;
    case Numbers:
      if (empty) {
        numbers_.push_back(0);
      } else if (auto number = parseNumber(field)) {
        numbers_.push_back(*number);
      } else {
        return becomeTexts(field);
      }
      return true;
    default:
      return addText(field);
  }
}

void FieldColumn::markEmpty(bool empty) {
  // The mask starts at the first empty field: if that is the fourth, rows_ is already 4, so three
  // false flags go in before its own.
  if (emptyMask_.empty()) emptyMask_.assign(rows_ - 1, false);  // the fields before were not
  emptyMask_.push_back(empty);
}

bool FieldColumn::addText(std::string_view field) {
  if (!isValidUtf8(field)) return false;
  texts_.push_back(field);
  return true;
}

void FieldColumn::reserve(std::size_t rows, std::size_t textBytes) {
  switch (state_) {
    case Integers: integers_.reserve(rows); break;
    case Numbers: numbers_.reserve(rows); break;
    case Texts: texts_.reserve(rows, textBytes); break;
    default: break;
  }
}

void FieldColumn::becomeNumbers() {
  numbers_.items().assign(integers_.begin(), integers_.end());
  integers_.items() = {};
  state_ = Numbers;
}

bool FieldColumn::becomeTexts(std::string_view field) {
  // The fields "7", "abc" make values_ 2 and lose the column. With "", "", "abc" it is 1, so two
  // empty texts are filled in and "abc" follows as the third.
  if (values_ > 1) {  // earlier numbers were read, their texts are gone
    state_ = Lost;
    return true;
  }
  integers_.items() = {};
  numbers_.items() = {};
  for (std::size_t row = 1; row < rows_; ++row) texts_.push_back({});
  state_ = Texts;
  return addText(field);
}

void FieldColumn::restartAsText() { *this = FieldColumn(true); }

DataFrameColumn FieldColumn::toColumn(const WString& name) && {
  if (std::find(emptyMask_.begin(), emptyMask_.end(), true) == emptyMask_.end()) emptyMask_.clear();
  switch (state_) {
    case Integers:
      if (values_ > 0) return DataFrameColumn(name, std::move(integers_), std::move(emptyMask_));
      // No field has shown a type, so the column becomes one of empty texts.
      return DataFrameColumn(name, StringVector(std::vector<WString>(rows_)),
                             std::move(emptyMask_));  // all empty
    case Numbers: return DataFrameColumn(name, std::move(numbers_), std::move(emptyMask_));
    default: return DataFrameColumn(name, std::move(texts_), std::move(emptyMask_));
  }
}

}  // namespace Vexaro
