#pragma once
// The elements of an array Value (kind 27): rows x columns Values, stored in
// one block of rowCapacity rows of columnCapacity Values each, row by row.
// Every allocated element is a Value bound to the owner's context, also
// beyond `rows` and `columns`.
//
// An array built from plain numbers (kind 4, nothing else set) may instead
// hold them packed: rowCapacity x columnCapacity doubles, row by row, with no
// element Values. The element Values are made from the numbers the first
// time an element is asked for (at), after which the array stays unpacked;
// readers that only want numbers use isPacked and packedRow. Like every
// Value, an array is used by one thread at a time.
//
// A packed array of one column may be a view: its numbers lie in a block
// that other arrays read too (a range of a sheet column within the
// column's numbers, read once). A view reads as any packed array; the
// first number set in it (setNumberAt) or element asked for (at) gives it
// numbers, or element Values, of its own.
//
// A packed array may also hold cells that are not plain numbers (the texts
// and blanks of a data frame): each such cell keeps a code into a list of
// the array's distinct other values, and its packed number is unused. Such
// an array is not isPacked (its rows are not all numbers): read gives every
// element without unpacking, at unpacks it as any packed array.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

// The table-cube record that the table-cube function builds from an array's
// rows and caches on it; it belongs to the context's registry.
class TableIndex;

struct ValueArray {
  // How a new array holds its elements.
  enum class Form { values, packedNumbers };

  // Allocates rows x columns empty Values (or, packed, rows x columns zeros)
  // bound to the context and sets both counts and both capacities. When the
  // storage cannot be had, nothing stays allocated (test hasStorage).
  ValueArray(Context* context, std::int32_t rows, std::int16_t columns, Form form = Form::values);
  // A view of rows numbers of a one-column block, from first on (which
  // lies in the block, with rows numbers after it).
  ValueArray(Context* context, std::shared_ptr<double[]> block, const double* first,
             std::int32_t rows);
  ~ValueArray() { release(); }
  ValueArray(const ValueArray&) = delete;
  ValueArray& operator=(const ValueArray&) = delete;

  bool hasStorage() const { return elements != nullptr || packed; }
  // Packed, and every element a plain number.
  bool isPacked() const { return packed != nullptr && otherValues.empty(); }
  // Packed with some cells that are not plain numbers.
  bool holdsOtherCells() const { return packed != nullptr && !otherValues.empty(); }
  // Whether the array is a view of a block that other arrays read too, and
  // that block.
  bool isView() const { return shared; }
  const std::shared_ptr<double[]>& viewBlock() const { return packedBlock; }
  // Element (r, c), 0-based; r below rowCapacity, c below columnCapacity.
  // A packed array is unpacked first; when its element Values would pass
  // the memory cap (arrayFitsMemoryCap) or cannot be had, std::bad_alloc
  // is thrown and the array stays packed and whole.
  Value& at(std::int32_t r, std::int32_t c) {
    if (packed) unpack();
    return elements[index(r, c)];
  }
  const Value& at(std::int32_t r, std::int32_t c) const {
    if (packed) unpack();
    return elements[index(r, c)];
  }
  // The numbers of row r (below rowCapacity) of a packed array, columns
  // 0 .. columnCapacity - 1 (a cell held as another value has an unused
  // number there). A view's are only read (setNumberAt writes
  // them); the storage that makeArray and makeNumberArray give is never a
  // view.
  double* packedRow(std::int32_t r) {
    return packed + static_cast<std::size_t>(r) * columnCapacity;
  }
  const double* packedRow(std::int32_t r) const {
    return packed + static_cast<std::size_t>(r) * columnCapacity;
  }
  // Element (r, c) read without unpacking: the element Value itself, or,
  // for a packed array, scratch made the element's number. The reference
  // holds until scratch or the array changes.
  const Value& read(std::int32_t r, std::int32_t c, Value& scratch) const {
    if (!packed) return elements[index(r, c)];
    if (const std::uint32_t code = otherCode(r, c)) return *otherValues[code - 1];
    scratch.setNumber(packedRow(r)[c]);
    return scratch;
  }
  // Element (r, c) becomes the number x, packed or not.
  void setNumberAt(std::int32_t r, std::int32_t c, double x) {
    if (packed) {
      if (shared) ownNumbers();
      if (otherCode(r, c)) otherCodes[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = 0;
      packedRow(r)[c] = x;
    } else {
      elements[index(r, c)].setNumber(x);
    }
  }
  // Element (r, c) becomes a copy of v (Value::assign): a number that comes
  // out plain keeps a packed array packed; anything else is assigned to the
  // element Value (at).
  void assignAt(std::int32_t r, std::int32_t c, const Value& v);

  // For a packed array that is not a view: a copy of v, an empty, integer
  // or text Value, joins the other values; its code (from 1 on) is
  // returned for setOtherAt, or 0 for any other kind or when it cannot be
  // held. Cells alike may all take one code.
  std::uint32_t addOtherValue(const Value& v);
  // Element (r, c) of a packed array that is not a view becomes the other
  // value of code (addOtherValue); false when the codes cannot be had.
  bool setOtherAt(std::int32_t r, std::int32_t c, std::uint32_t code);
  // A packed array of the same shape or larger, not a view, takes the
  // other cells of source (holdsOtherCells) over its used rows and
  // columns, the values copied; false when they cannot be had.
  bool copyOtherCellsFrom(const ValueArray& source);

  // Packs an array whose allocated elements are all plain numbers: kind 4
  // with no array, link, location, binding or declared type. True when the
  // array is packed afterwards.
  bool packIfPlainNumbers();

  // Releases every allocated element, frees the rows and nulls tableCube.
  void release();

  std::int32_t rows = 0;
  std::int32_t rowCapacity = 0;
  std::int16_t columns = 0;
  std::int16_t columnCapacity = 0;
  TableIndex* tableCube = nullptr;  // the table index of a table value; not owned, copies share it

 private:
  // Makes the element Values from the packed numbers (every allocated one,
  // so that elements beyond the used shape keep their numbers too) and
  // frees the numbers. Throws std::bad_alloc, with nothing changed, when
  // the Values would pass the memory cap or cannot be had.
  void unpack() const;
  // A view's numbers copied into a block of its own (std::bad_alloc when
  // it cannot be had, the view unchanged).
  void ownNumbers();
  // The code of cell (r, c) of a packed array; 0 for a packed number.
  std::uint32_t otherCode(std::int32_t r, std::int32_t c) const {
    if (otherValues.empty()) return 0;
    const std::vector<std::uint32_t>& codes = otherCodes[static_cast<std::size_t>(c)];
    return codes.empty() ? 0 : codes[static_cast<std::size_t>(r)];
  }
  std::size_t index(std::int32_t r, std::int32_t c) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(columnCapacity) +
           static_cast<std::size_t>(c);
  }

  Context* context_ = nullptr;                            // bound into the elements; not owned
  mutable std::unique_ptr<Value[]> elements;              // element form
  // Packed form: the block that holds the numbers and the first of them.
  mutable std::shared_ptr<double[]> packedBlock;
  mutable double* packed = nullptr;
  mutable bool shared = false;  // a view: other arrays read the block too
  // The other cells of a packed array: per allocated column, no codes when
  // it has none, else one per allocated row (0 for a packed number, k for
  // otherValues[k - 1]); and the distinct other values, bound to context_.
  mutable std::vector<std::vector<std::uint32_t>> otherCodes;
  mutable std::vector<std::unique_ptr<Value>> otherValues;
};

// Whether an array of rows x columns elements of the form stays within the
// cap of 1 GiB that one array may take: a Value an element in the value
// form, a double in the packed one. Memory is handed out lazily, so a
// larger array would not fail to allocate but end the process when its
// elements are filled.
bool arrayFitsMemoryCap(std::int64_t rows, std::int64_t columns,
                        ValueArray::Form form = ValueArray::Form::values);

}  // namespace kelvo
