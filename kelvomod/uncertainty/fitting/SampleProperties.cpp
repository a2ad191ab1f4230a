// QorSample, the sample values that a distribution call's variable keeps,
// and QorFitInfo, two texts that no reader uses: property arguments built
// in the registration pass, the integer 0 elsewhere.
#include "kelvomod/distributions/sip/SipPacket.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"
#include "kelvomod/uncertainty/fitting/PacketText.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

// The analysis value, or the integer 0 outside the registration pass; null
// when the property is to be built.
Value* sampleOpening(FunctionCall& call, std::int32_t count, const Value* args,
                     const wchar_t* name) {
  if (Value* analysis = propertyAnalysisResult(call, count, args, name)) return analysis;
  if (inRegistrationPass(*call.context)) return nullptr;
  call.scratch.setInteger(0);
  return call.result();
}

// The column [9456, n, the values].
Value* sampleColumn(FunctionCall& call, const std::vector<double>& values) {
  const auto n = static_cast<std::int64_t>(values.size());
  if (n + 2 > std::numeric_limits<std::int32_t>::max()) return call.error(errorvalue::num);
  Value column(call.context);
  if (!column.makeArray(static_cast<std::int32_t>(n + 2), 1) || !column.array)
    return call.error(errorvalue::na);
  column.array->at(0, 0).setInteger(property_code::sample);
  column.array->at(1, 0).setInteger(static_cast<std::int32_t>(n));
  std::int32_t row = 2;
  for (double x : values) column.array->at(row++, 0).setNumber(x);
  return call.copyOf(column);
}

// The column of a range: its elements row by row; #NUM! for one that is
// not a number.
Value* rangeSampleColumn(FunctionCall& call, const ValueArray& cells) {
  std::vector<double> values;
  for (std::int32_t r = 0; r < cells.rows; ++r)
    for (std::int32_t col = 0; col < cells.columns; ++col) {
      if (cells.at(r, col).kind > kind::number) return call.error(errorvalue::num);
      values.push_back(cells.at(r, col).number);
    }
  return sampleColumn(call, values);
}

}  // namespace

Value* QorSample(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = sampleOpening(call, count, args, L"QorSample")) return done;
  if (count < 1) return call.error(errorvalue::value);
  const Value& source = args[0];
  if (source.kind == kind::error) return call.copyOf(source);
  if (source.kind == kind::text) {
    SipPacket packet;
    if (!readPacketText(call, source, packet)) return call.result();
    return sampleColumn(call, packet.values);
  }
  if (source.kind != kind::array || !source.array) return call.error(errorvalue::value);
  return rangeSampleColumn(call, *source.array);
}

Value* QorFitInfo(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = sampleOpening(call, count, args, L"QorFitInfo")) return done;
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  if (count != 2 || args[0].kind != kind::text || args[1].kind != kind::text)
    return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, property_code::fitInfo, 2);
  if (!a) return call.result();
  a->at(0, 1).setString(args[0].text);
  a->at(0, 2).setString(args[1].text);
  return call.result();
}

}  // namespace kelvo
