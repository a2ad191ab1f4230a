#pragma once
// The reference functions INDEX, INDIRECT, OFFSET, ROW, ROWS, COLUMN,
// COLUMNS, AREAS, ADDRESS, FORMULATEXT and SINGLE. Every implementation has
// the dispatcher's form; INDEX, INDIRECT and OFFSET also fill the location
// of the range they return when one is asked for.

#include <cstdint>

namespace kelvo {

class Context;
class Value;
struct CellLocation;

Value* fnINDEX(Value* result, std::int32_t count, Value* args, Context* ctx,
               CellLocation* location);
Value* fnINDIRECT(Value* result, std::int32_t count, Value* args, Context* ctx,
                  CellLocation* location);
Value* fnOFFSET(Value* result, std::int32_t count, Value* args, Context* ctx,
                CellLocation* location);
Value* fnROW(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnROWS(Value* result, Value* x, Context* ctx);
Value* fnCOLUMN(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnCOLUMNS(Value* result, Value* x, Context* ctx);
// Always 1: a reference here is one area.
Value* fnAREAS(Value* result, Value* reference, Context* ctx);
// ADDRESS(row, column, [abs_num], [a1], [sheet_text]): the text of a cell
// reference within the older sheet size of 65,536 rows and 256 columns.
Value* fnADDRESS(Value* result, std::int32_t count, Value* args, Context* ctx);
// The formula text of the referenced cell (of every cell in a formula
// evaluated as an array formula); #N/A for a cell without a formula.
Value* fnFORMULATEXT(Value* result, Value* reference);
// The implicit intersection of the "@" prefix: a non-array unchanged; of a
// located array the element in the calling cell's column (one-row range)
// or row (one-column range), #VALUE! when the cell lies outside; the first
// element of an array without those locations.
Value* fnSINGLE(Value* result, Value* x);

}  // namespace kelvo
