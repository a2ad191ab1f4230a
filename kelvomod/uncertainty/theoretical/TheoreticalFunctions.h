#pragma once
// The theoretical property functions: what the distribution kept on an
// uncertain variable says of itself (moments, mode, median, support,
// percentiles, cumulative probabilities and density), the variable named by
// its defining cell or its name.

#include <cstdint>
#include <string_view>

namespace kelvo {

class CDist;
class Context;
class Value;

// What a theoretical function reads of a distribution: its name
// ("QorTheoMean"), whether it takes a number x after the variable, and the
// property (at x).
struct TheoreticalProperty {
  const wchar_t* function;
  bool takesNumber;
  double (*read)(const CDist& distribution, double x);
};

// The property of the function of that name (letters A to Z compared
// without regard to case); null for a name of no theoretical function.
const TheoreticalProperty* theoreticalProperty(std::wstring_view function);

Value* QorTheoKurtosis(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoMax(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoMean(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoMedian(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoMin(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoMode(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoPercentile(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoPercentileD(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoRange(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoSkewness(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoStdDev(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoTarget(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoTargetD(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoVariance(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoPtoX(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoQtoX(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoXtoP(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoXtoQ(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* QorTheoXtoY(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
