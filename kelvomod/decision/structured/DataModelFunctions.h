#pragma once
// The data-model worksheet functions: calls of the model's decision tables,
// boxed functions and box iterators (the call site's object index selects
// the definition), the calculation parameter QORCALCPARAM, the run values
// of QorCalcValue, and the markers QorDataSrc, QorModelSrc and QorExport,
// which evaluate to their first argument. Errors are recorded at the
// symbol being evaluated.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorDecTable(Value* result, std::int32_t instance, std::int32_t count, Value* args,
                   Context* ctx);
Value* QorBoxFunction(Value* result, std::int32_t instance, std::int32_t count, Value* args,
                      Context* ctx);
Value* QorBoxIterator(Value* result, std::int32_t instance, std::int32_t count, Value* args,
                      Context* ctx);
Value* QORCALCPARAM(Value* result, std::int32_t instance, std::int32_t count, Value* args,
                    Context* ctx);
Value* QorCalcValue(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorDataSrc(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorModelSrc(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorExport(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
