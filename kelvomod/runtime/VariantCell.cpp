// variantCellOf and Value::toCellTable: Values as inline-data cells.
#include "kelvomod/runtime/VariantCell.h"

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// An integer cell holds the number truncated to 32 bits; a number outside
// that range (or NaN) cannot be truncated and gives 0.
double truncatedToInt32(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return 0;
  return static_cast<double>(static_cast<std::int32_t>(x));
}

}  // namespace

VariantCell variantCellOf(const Value& v) {
  VariantCell cell;
  switch (v.kind) {
    case kind::text:
      cell.type = VariantCell::Type::text;
      cell.text = &v.text;
      break;
    case kind::boolean:
      cell.type = VariantCell::Type::boolean;
      cell.number = v.number != 0 ? 1 : 0;
      break;
    case kind::integer:
      cell.type = VariantCell::Type::integer;
      cell.number = truncatedToInt32(v.number);
      break;
    case kind::number:
      cell.type = VariantCell::Type::number;
      cell.number = v.number;
      break;
    default:
      break;
  }
  return cell;
}

bool Value::toCellTable(const Value& v, CellTable& table) {
  table.clear();
  if (v.kind == kind::array && v.array) {
    const ValueArray& a = *v.array;
    table.resize(static_cast<std::size_t>(a.rows));
    for (std::int32_t r = 0; r < a.rows; ++r) {
      auto& row = table[static_cast<std::size_t>(r)];
      for (std::int32_t c = 0; c < a.columns; ++c) row.push_back(variantCellOf(a.at(r, c)));
    }
  } else {
    table.push_back({variantCellOf(v)});
  }
  return true;
}

}  // namespace kelvo
