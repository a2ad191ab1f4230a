/*
 * Steps through the elements of an index set or a dimension by one interface, forwarding to
 * whichever of the two pointers is set. The current position is kept in the set or dimension for
 * the slot, not in the field or the odometer, so two odometers over the same field and slot would
 * move each other.
 */
#include "kelvomod/decision/structured/TableField.h"

#include "kelvomod/model/NumberOrDateText.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionList.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"

#include <utility>

namespace kelvo {

const std::wstring& TableField::name() const { return set_ ? set_->name : dimension_->name; }

std::int32_t TableField::count() const { return set_ ? set_->count : dimension_->count; }

std::int32_t TableField::position(std::int32_t slot) const {
  return set_ ? set_->currentPositionFor(slot) : dimension_->currentIndex(slot);
}

void TableField::setPosition(std::int32_t position, std::int32_t slot) const {
  if (set_)
    set_->setCurrentPosition(position, slot);
  else
    dimension_->putIndex(position, slot);
}

std::int32_t TableField::elementNamed(const std::wstring& value) const {
  // The dimension's index is shifted down by one, which turns its 0 for no match into -1.
  if (dimension_) return dimension_->elementIndexOf(value) - 1;
  double number = 0;
  return parseNumberOrDate(value, number) ? set_->selectNumber(number, false, -1)
                                          : set_->selectName(value, false, -1);
}

std::vector<TableField> fieldsOf(const TableIndex& index) {
  std::vector<TableField> fields;
  if (!index.indexSets.empty()) {
    for (IndexSet* set : index.indexSets) fields.emplace_back(*set);
  } else {
    for (Dimension* dimension : index.dimensions) fields.emplace_back(*dimension);
  }
  return fields;
}

bool combinationCount(const std::vector<TableField*>& fields, std::int32_t& total) {
  total = 1;
  for (const TableField* field : fields)
    if (!multiplyElementCounts(total, field->count(), total)) return false;
  return true;
}

FieldOdometer::FieldOdometer(std::vector<TableField*> fields, std::int32_t slot)
    : fields_(std::move(fields)), slot_(slot) {
  reset();
}

void FieldOdometer::reset() const {
  for (const TableField* field : fields_) field->setPosition(0, slot_);
}

bool FieldOdometer::advance() const {
  // This is a carry: a field with room moves up and ends the step, while a field at its last
  // element returns to 0 and passes the step on. Counts 2 and 3 give (0,0), (1,0), (0,1), (1,1),
  // (0,2), (1,2), then false. Without fields the first call returns false, in line with the one
  // combination that combinationCount reports.
  for (const TableField* field : fields_) {
    const std::int32_t position = field->position(slot_);
    if (position < field->count() - 1) {
      field->setPosition(position + 1, slot_);
      return true;
    }
    field->setPosition(0, slot_);
  }
  return false;
}

}  // namespace kelvo
