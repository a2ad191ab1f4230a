/*
 * Holds an array's elements either as Values or as a plain block of doubles, and moves between the
 * two forms. The constructors choose the starting form; unpack turns numbers into Values when an
 * element is asked for, and packIfPlainNumbers goes the other way. A non-null packed pointer marks
 * the number form, and the shared flag marks numbers that must be copied by ownNumbers before a
 * write. Cells that aren't numbers are registered with addOtherValue first, then placed by code
 * with setOtherAt. Conversions build the new storage completely before dropping the old.
 */
#include "kelvomod/runtime/ValueArray.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <algorithm>
#include <limits>
#include <new>

namespace kelvo {

namespace {
constexpr double kMostArrayBytes = 1073741824.0;

// rows x columns Values bound to the context, in one block, row by row.
std::unique_ptr<Value[]> makeElements(Context* context, std::int32_t rows, std::int16_t columns) {
  // Both factors are widened before multiplying: 1048576 x 16384 is 2^34, which 32 bits cannot
  // hold.
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  auto made = std::make_unique<Value[]>(count);
  for (std::size_t k = 0; k < count; ++k) made[k].setContext(context);
  return made;
}
}  // namespace

bool arrayFitsMemoryCap(std::int64_t rows, std::int64_t columns, ValueArray::Form form) {
  const std::size_t elementBytes =
      form == ValueArray::Form::packedNumbers ? sizeof(double) : sizeof(Value);
  // Multiplying as doubles keeps huge 64-bit counts from overflowing. The cap itself still fits:
  // one packed column of 134217728 rows at 8 bytes is exactly 1073741824.
  return static_cast<double>(rows) * static_cast<double>(columns) *
             static_cast<double>(elementBytes) <=
         kMostArrayBytes;
}

ValueArray::ValueArray(Context* context, std::int32_t rows, std::int16_t columns, Form form)
    : context_(context) {
  // An early return here or below leaves counts and capacities at 0 and no storage, which is what
  // hasStorage reports.
  if (rows < 1 || columns < 1) return;
  if (form == Form::packedNumbers) {
    std::unique_ptr<double[]> numbers = tryAllocateZeroedNumbers(
        static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    if (!numbers) return;
    packed = numbers.get();
    packedBlock = std::move(numbers);
  } else {
    try {
      elements = makeElements(context, rows, columns);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  this->rows = rowCapacity = rows;
  this->columns = columnCapacity = columns;
}

ValueArray::ValueArray(Context* context, std::shared_ptr<double[]> block, const double* first,
                       std::int32_t rows)
    : context_(context) {
  if (rows < 1 || !block || !first) return;
  packedBlock = std::move(block);
  // Only ownNumbers writes, into a block of the view's own.
  packed = const_cast<double*>(first);
  shared = true;
  this->rows = rowCapacity = rows;
  columns = columnCapacity = 1;
}

void ValueArray::ownNumbers() {
  // With column 0, index gives rowCapacity x columnCapacity, the number of allocated elements.
  const std::size_t count = index(rowCapacity, 0);
  std::unique_ptr<double[]> own(new double[count]);
  std::copy_n(packed, count, own.get());
  packed = own.get();
  // Replacing the block gives up this array's share of the old one, so the numbers must already be
  // copied.
  packedBlock = std::move(own);
  shared = false;
}

void ValueArray::unpack() const {
  // A packed array may be far larger than its element Values are allowed
  // to be: refused before any Value is made.
  if (!arrayFitsMemoryCap(rowCapacity, columnCapacity)) throw std::bad_alloc();
  std::unique_ptr<Value[]> made = makeElements(context_, rowCapacity, columnCapacity);
  const std::size_t count = index(rowCapacity, 0);
  for (std::size_t k = 0; k < count; ++k) made[k].setNumber(packed[k]);
  // Coded cells overwrite the unused numbers set just above; code 3 in column c takes
  // otherValues[2].
  for (std::size_t c = 0; c < otherCodes.size(); ++c)
    for (std::size_t r = 0; r < otherCodes[c].size(); ++r)
      if (const std::uint32_t code = otherCodes[c][r])
        made[index(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c))].assign(
            *otherValues[code - 1]);
  // Members change only from here on, so an exception while the Values are made leaves the packed
  // form intact. Pointers from packedRow are invalid afterwards, even though the method is const.
  elements = std::move(made);
  packedBlock.reset();
  packed = nullptr;
  shared = false;
  otherCodes.clear();
  otherValues.clear();
}

std::uint32_t ValueArray::addOtherValue(const Value& v) {
  const bool heldKind = v.kind == kind::empty || v.kind == kind::integer || v.kind == kind::text;
  if (!heldKind || !packed || shared ||
      otherValues.size() >= std::numeric_limits<std::uint32_t>::max())
    return 0;
  try {
    auto held = std::make_unique<Value>(context_);
    held->assign(v);
    // Sized before the value is added, because otherCode indexes this list by column as soon as
    // otherValues is not empty.
    if (otherCodes.empty()) otherCodes.resize(static_cast<std::size_t>(columnCapacity));
    otherValues.push_back(std::move(held));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The size after adding is the code: the first value gets 1, leaving 0 to mean a packed number.
  return static_cast<std::uint32_t>(otherValues.size());
}

bool ValueArray::setOtherAt(std::int32_t r, std::int32_t c, std::uint32_t code) {
  if (!packed || shared || code == 0 || code > otherValues.size()) return false;
  std::vector<std::uint32_t>& codes = otherCodes[static_cast<std::size_t>(c)];
  try {
    // A column gets its codes only when its first other cell is set.
    if (codes.empty()) codes.resize(static_cast<std::size_t>(rowCapacity), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  codes[static_cast<std::size_t>(r)] = code;
  return true;
}

bool ValueArray::copyOtherCellsFrom(const ValueArray& source) {
  if (!packed || shared || rowCapacity < source.rows || columnCapacity < source.columns)
    return false;
  // Source codes shift past the values already held here: with 3 held, source code 2 becomes 5.
  const auto base = static_cast<std::uint32_t>(otherValues.size());
  for (const auto& value : source.otherValues)
    if (addOtherValue(*value) == 0) return false;
  for (std::int32_t c = 0; c < source.columns; ++c) {
    const std::vector<std::uint32_t>& codes = source.otherCodes[static_cast<std::size_t>(c)];
    if (codes.empty()) continue;
    for (std::int32_t r = 0; r < source.rows; ++r)
      if (const std::uint32_t code = codes[static_cast<std::size_t>(r)])
        if (!setOtherAt(r, c, base + code)) return false;
  }
  return true;
}

void ValueArray::assignAt(std::int32_t r, std::int32_t c, const Value& v) {
  // Assigning copies neither location, link nor array: a number without
  // binding or declared type comes out a plain number.
  if (v.kind == kind::number && !v.binding && !v.declaredType)
    setNumberAt(r, c, v.number);
  else
    at(r, c).assign(v);
}

bool ValueArray::packIfPlainNumbers() {
  // False for a packed array with other cells, which stays as it is.
  if (packed) return isPacked();
  if (!elements) return false;
  const auto isPlainNumber = [](const Value& v) {
    return v.kind == kind::number && !v.array && !v.linked && !v.location && !v.binding &&
           !v.declaredType;
  };
  // Elements beyond the used shape are tested too, since their Values would be dropped as well.
  const std::size_t count = index(rowCapacity, 0);
  if (!std::all_of(elements.get(), elements.get() + count, isPlainNumber)) return false;
  std::unique_ptr<double[]> numbers = tryAllocateZeroedNumbers(count);
  if (!numbers) return false;
  for (std::size_t k = 0; k < count; ++k) numbers[k] = elements[k].number;
  elements.reset();
  packed = numbers.get();
  packedBlock = std::move(numbers);
  return true;
}

void ValueArray::release() {
  // Each element releases what it holds as it is destroyed.
  elements.reset();
  // For a view this drops only its own share; the other arrays keep the block alive.
  packedBlock.reset();
  packed = nullptr;
  shared = false;
  otherCodes.clear();
  otherValues.clear();
  tableCube = nullptr;
}

}  // namespace kelvo
