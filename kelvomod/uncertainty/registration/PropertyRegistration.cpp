// Context::applyVariableProperties: the property arguments of a
// distribution call written to its variable's record, correlation groups
// and copulas.
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/CopulaEntry.h"
#include "kelvomod/model/variables/CorrelationMatrix.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace kelvo {
namespace {

// Cell codes of a dependency group: (row - 1) x 16384 + column.
constexpr double kCodeColumns = 16384;

// Writes the properties of one distribution call: applyVariableProperties makes one object per
// call and hands it the property arrays in turn, and apply picks the handler by code. Plain fields
// go to variable_, while correlation groups and copulas sit in the registry, shared between
// variables, and refer to this one by index_. A handler returns false for a property it refuses,
// which ends the call's registration.
class PropertyRegistration {
 public:
  PropertyRegistration(Context& context, std::int32_t index, UncertainVar& variable)
      : context_(context),
        registry_(context.model->registry()),
        index_(index),
        variable_(variable) {}

  bool apply(const PropertyView& p);

 private:
  bool inRegistrationPass() const {
    return context_.evalMode == kind::degreeMap && context_.registrationPass &&
           currentTrialCount() > 0;
  }
  std::int32_t currentTrialCount() const;
  // Records the error at the variable's defining cell; false.
  bool fail(ErrorCode code) {
    context_.setError(code, nullptr, &variable_.cell);
    return false;
  }
  // Element i as a 32-bit integer (an integer or a number with an integer
  // part that fits).
  static bool integerElement(const PropertyView& p, std::int32_t i, std::int32_t& out) {
    return p.isScalar(i) && integerPartOf(p.element(i).number, out);
  }
  CorrelationMatrix* groupNamed(const std::wstring& name);
  bool corrMatrix(const PropertyView& p);
  bool corrDepen(const PropertyView& p);
  bool corrIndep(const PropertyView& p);
  bool copula(const PropertyView& p);
  bool copulaPosition(const PropertyView& p);
  bool compound(const PropertyView& p);
  bool sample(const PropertyView& p);
  bool seed(const PropertyView& p);

  Context& context_;
  UncertainVarTable& registry_;
  std::int32_t index_;
  UncertainVar& variable_;
};

std::int32_t PropertyRegistration::currentTrialCount() const {
  return currentTrialSlot(context_, false).trialCount;
}

// Finds the group or creates it, so corrDepen and corrIndep calls with the same name meet in one
// group whichever comes first. The registry owns a new group; the raw pointer is taken before
// ownership is moved away.
CorrelationMatrix* PropertyRegistration::groupNamed(const std::wstring& name) {
  if (CorrelationMatrix* group = registry_.correlationByName(name)) return group;
  auto group = std::make_unique<CorrelationMatrix>(0);
  group->name = name;
  CorrelationMatrix* kept = group.get();
  registry_.addCorrelation(std::move(group));
  return kept;
}

bool PropertyRegistration::corrMatrix(const PropertyView& p) {
  std::int32_t id = 0;
  std::int32_t position = 0;
  // A malformed property is refused without an error record, whereas an unknown matrix or a
  // position outside it goes through fail.
  if (p.size < 2 || p.element(1).kind != kind::integer || !integerElement(p, 1, id) ||
      !p.isScalar(2))
    return false;
  CorrelationMatrix* matrix = registry_.correlationById(id);
  if (!matrix || !integerPartOf(p.element(2).number, position) || position < 1 ||
      position > matrix->memberCount ||
      static_cast<std::size_t>(position) >= matrix->variableAt.size())
    return fail(kErrorInvalidCorrelation);
  std::int32_t& held = matrix->variableAt[static_cast<std::size_t>(position)];
  // A position held by another variable is no error here: if 4 holds it and 7 asks, 7 joins the
  // claimants of that position once and 4 stays.
  if (held > 0 && held != index_) {
    auto& claimants = matrix->positionVariables[static_cast<std::size_t>(position)];
    if (std::find(claimants.begin(), claimants.end(), index_) == claimants.end())
      claimants.push_back(index_);
  } else if (held == 0) {
    held = index_;
  }
  return true;
}

bool PropertyRegistration::corrDepen(const PropertyView& p) {
  if (p.size != 4 || p.element(1).kind != kind::text || !p.isScalar(2) || !p.isScalar(3) ||
      !p.isScalar(4))
    return false;
  CorrelationMatrix* group = groupNamed(p.element(1).text);
  // Outside the registration pass the group is only made to exist; its location and members are
  // left alone.
  if (!inRegistrationPass()) return true;
  const double code = p.element(3).number;
  if (std::isfinite(code)) {
    std::int32_t sheet = 0;
    // Undoes the cell code. Row 3, column 5 is 2 x 16384 + 5 = 32773, which gives whole 2 and so
    // row 3, column 5. Column 16384 makes the code an exact multiple: 16384 gives whole 1, which
    // is already the row and must not become row 2, column 0.
    const double whole = std::floor(code / kCodeColumns);
    const bool exact = whole * kCodeColumns == code;
    const double row = exact ? whole : whole + 1;
    const double column = exact ? kCodeColumns : code - whole * kCodeColumns;
    std::int32_t rowNumber = 0;
    // These limits keep the casts below in range: the sheet fits 8 bits, and a code of 0 or less
    // is refused because its row comes out below 1.
    if (!integerElement(p, 4, sheet) || !integerPartOf(row, rowNumber) || rowNumber < 1 ||
        sheet < 0 || sheet > 255)
      return false;
    group->location.clear();
    group->location.sheet = static_cast<std::uint8_t>(sheet);
    group->location.row = rowNumber;
    group->location.column = static_cast<std::int16_t>(column);
    group->location.lastRow = rowNumber;
    group->location.lastColumn = static_cast<std::int16_t>(column);
  }
  group->addMember(index_, p.element(2).number);
  return true;
}

bool PropertyRegistration::corrIndep(const PropertyView& p) {
  if (p.size != 1 || p.element(1).kind != kind::text) return false;
  CorrelationMatrix* group = groupNamed(p.element(1).text);
  group->ownerVariable = index_;
  // Replaces any name already there, while the name property fills only an empty one, so a group
  // name that is not empty wins whichever comes first.
  variable_.name = p.element(1).text;
  return true;
}

bool PropertyRegistration::copula(const PropertyView& p) {
  std::int32_t id = 0;
  if (p.size < 1 || p.element(1).kind != kind::integer || !integerElement(p, 1, id)) return false;
  CopulaEntry* entry = registry_.copulaById(id);
  if (!entry) return fail(kErrorInvalidCorrelation);
  if (std::find(entry->members.begin(), entry->members.end(), index_) == entry->members.end())
    entry->members.push_back(index_);
  return true;
}

bool PropertyRegistration::copulaPosition(const PropertyView& p) {
  std::int32_t id = 0;
  std::int32_t position = 0;
  if (p.size < 2 || p.element(1).kind != kind::integer || !integerElement(p, 1, id) ||
      !p.isScalar(2))
    return false;
  CopulaEntry* entry = registry_.copulaById(id);
  if (!entry || !integerPartOf(p.element(2).number, position) || position < 1 ||
      static_cast<std::size_t>(position) > entry->members.size())
    return fail(kErrorInvalidCorrelation);
  std::int32_t& slot = entry->members[static_cast<std::size_t>(position - 1)];
  // A value below 1 marks a free slot. A slot taken by another variable is an error here, where
  // corrMatrix collects claimants; the same variable may claim its slot again.
  if (slot >= 1 && slot != index_) return fail(kErrorDuplicateCorrelationVariable);
  slot = index_;
  return true;
}

bool PropertyRegistration::compound(const PropertyView& p) {
  if (p.size != 3) return false;
  const Value& count = p.element(1);
  if (count.kind > kind::trialVector && count.kind != kind::degreeMap) return false;
  // The count is settled in the registration pass only; the deductible and limit below are written
  // in other passes too.
  if (inRegistrationPass()) {
    if (count.kind <= kind::number) {
      std::int32_t whole = 0;
      if (!integerPartOf(count.number, whole)) return false;
      variable_.compoundCount = whole < 1 ? 0 : whole;
    }
    variable_.compoundCountIsPlain = count.kind != kind::degreeMap;
  }
  variable_.compoundDeductible = p.element(2).number;
  variable_.compoundLimit = p.element(3).number;
  return true;
}

bool PropertyRegistration::sample(const PropertyView& p) {
  std::int32_t count = 0;
  if (!p.byColumn || p.size < 1 || !integerElement(p, 1, count) || count < 0) return false;
  // The values are read no further than the column goes.
  const std::int32_t taken = std::min(count, p.size - 1);
  // Index 0 is left unused so that value i sits at index i. A count of 5 in a column of size 4,
  // whose first element is the count itself, takes 3 values and makes 4 cells.
  std::vector<double> values(static_cast<std::size_t>(taken) + 1, 0.0);
  for (std::int32_t i = 1; i <= taken; ++i) {
    if (!p.isScalar(i + 1)) return false;
    values[static_cast<std::size_t>(i)] = p.element(i + 1).number;
  }
  variable_.sampleValues = std::move(values);
  variable_.sampleCount = taken;
  return true;
}

bool PropertyRegistration::seed(const PropertyView& p) {
  std::array<std::int32_t, 5> e{};
  if (p.size != 4) return false;
  for (std::int32_t i = 1; i <= 4; ++i)
    if (!integerElement(p, i, e[static_cast<std::size_t>(i)])) return false;
  // Nothing is written until all four elements have proved to be integers. Elements 1 and 2 change
  // places in the record: 7, 1, 0, 0 gives seed 7 and the record 0, 1, 7, 0, 0.
  variable_.seed = e[1];
  variable_.seedRecord = {0, e[2], e[1], e[3], e[4]};
  return true;
}

bool PropertyRegistration::apply(const PropertyView& p) {
  switch (p.code) {
    case property_code::collect:
      variable_.collect = 1;
      return true;
    case property_code::corrMatrix:
      return corrMatrix(p);
    case property_code::corrDepen:
      return corrDepen(p);
    case property_code::corrIndep:
      return corrIndep(p);
    case property_code::name:
      if (p.size != 1 || p.element(1).kind != kind::text) return false;
      if (variable_.name.empty()) variable_.name = p.element(1).text;
      return true;
    case property_code::lock:
      if (p.size != 1 || !p.isScalar(1)) return false;
      // With ignoreLocks the property is accepted but has no effect. Otherwise infinity and NaN
      // are stored too, but only a finite value sets useMode to 0.
      if (!context_.ignoreLocks) {
        variable_.fixedValue = p.element(1).number;
        if (std::isfinite(variable_.fixedValue)) variable_.useMode = 0;
      }
      return true;
    case property_code::truncate:
    case property_code::truncateP: {
      if (p.size != 3) return false;
      std::int32_t type = 0;
      // Bounds that are not both scalar leave the type as it was, 0 unless an earlier property of
      // the call set it. Otherwise 2 and 3 are kept and the rest become 1, so -3 is recorded as 1.
      if (p.isScalar(1) && p.isScalar(2))
        variable_.truncationType =
            integerElement(p, 3, type) && (type == 2 || type == 3) ? type : 1;
      return true;
    }
    case property_code::baseCase:
      if (p.size != 1 || !p.isScalar(1)) return false;
      variable_.baseCase = p.element(1).number;
      return true;
    case property_code::compound:
      return compound(p);
    case property_code::copula:
      return copula(p);
    case property_code::copulaGauss:
    case property_code::copulaStudent:
      return copulaPosition(p);
    case property_code::category:
    case property_code::units:
      if (p.size != 1 || p.element(1).kind != kind::text) return false;
      (p.code == property_code::category ? variable_.category : variable_.units) =
          p.element(1).text;
      return true;
    case property_code::sample:
      return sample(p);
    case property_code::seed:
      return seed(p);
    // Codes without a case, such as shift or censor, are accepted here without touching the
    // record.
    default:
      return true;
  }
}

}  // namespace

bool applyVariableProperties(Context& context, std::int32_t variableIndex, std::int32_t first,
                             std::int32_t argc, const Value* args) {
  UncertainVar* variable = uncertainVariableAt(context, variableIndex);
  if (!variable) return false;
  // Cleared on each call, since a call without a truncation property has no other step that would
  // reset an earlier type.
  variable->truncationType = 0;
  PropertyRegistration registration(context, variableIndex, *variable);
  for (std::int32_t i = first; i < argc; ++i) {
    const Value& v = args[i];
    // Stops at the first error; properties before it have already been applied and stay so.
    if (v.kind == kind::error) return false;
    if (v.kind != kind::array) continue;
    PropertyView p;
    if (!p.read(v) || !registration.apply(p)) return false;
  }
  return true;
}

}  // namespace kelvo
