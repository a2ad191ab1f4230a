// The properties that describe an uncertain variable (base case, name,
// category, units, seed, collection, date and discrete flags, library):
// built in the registration pass only, the integer 0 elsewhere.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/properties/PropertyFunctions.h"

namespace kelvo {
namespace {

// The opening of a descriptive property: the analysis value, or the
// integer 0 outside the registration pass; null when the property is to
// be built.
Value* descriptiveOpening(FunctionCall& call, std::int32_t count, const Value* args,
                          const wchar_t* name) {
  // The analysis answer needs a trial count of 0 and the registration pass needs one above 0, so
  // these two tests never both hold. An analysis that declines the arguments falls through to the
  // integer 0.
  if (Value* done = propertyAnalysisResult(call, count, args, name)) return done;
  if (inRegistrationPass(*call.context)) return nullptr;
  // applyVariableProperties skips arguments that are not arrays, so this 0 changes nothing in a
  // variable's record when it is handed on as a property argument.
  call.scratch.setInteger(0);
  return call.result();
}

// [code, text of the first argument].
Value* textProperty(FunctionCall& call, std::int32_t code, std::int32_t count, const Value* args,
                    const wchar_t* name) {
  // The argument checks come after the opening, so outside the registration pass they are not
  // reached: the result is the analysis value or 0.
  if (Value* done = descriptiveOpening(call, count, args, name)) return done;
  // An error in a later argument is passed on too, although only the first argument is stored. It
  // wins over a first argument that is not text, which would give the value error.
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  if (count < 1 || args[0].kind != kind::text) return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, code, 1);
  if (a) a->at(0, 1).setString(args[0].text);
  return call.result();
}

// [code, TRUE when the first argument is not 0].
Value* flagProperty(FunctionCall& call, std::int32_t code, std::int32_t count, const Value* args,
                    const wchar_t* name) {
  if (Value* done = descriptiveOpening(call, count, args, name)) return done;
  if (count >= 1 && args[0].kind == kind::error) return call.copyOf(args[0]);
  if (count < 1 || args[0].kind > kind::number) return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, code, 1);
  // Any number but 0 counts, so 0.5 and -1 both become TRUE.
  if (a) a->at(0, 1).setBoolean(args[0].number != 0 ? 1 : 0);
  return call.result();
}

}  // namespace

Value* QorBaseCase(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = descriptiveOpening(call, count, args, L"QorBaseCase")) return done;
  if (Value* failed = scanPropertyArguments(call, count, args, kind::number, errorvalue::value))
    return failed;
  if (count < 1) return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, property_code::baseCase, 1);
  // Only the integer part is stored: 2.7 becomes 2. A number whose integer part does not fit 32
  // bits gives the num error instead.
  if (a && !setIntegerPart(a->at(0, 1), args[0])) return call.error(errorvalue::num);
  return call.result();
}

Value* QorName(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return textProperty(call, property_code::name, count, args, L"QorName");
}

Value* QorCategory(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return textProperty(call, property_code::category, count, args, L"QorCategory");
}

Value* QorUnits(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return textProperty(call, property_code::units, count, args, L"QorUnits");
}

Value* QorSeed(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = descriptiveOpening(call, count, args, L"QorSeed")) return done;
  if (Value* failed = scanPropertyArguments(call, count, args, kind::number, errorvalue::value))
    return failed;
  // Four cells are made however many arguments came, because PropertyRegistration::seed refuses a
  // property whose size is not 4.
  ValueArray* a = buildPropertyArray(call, property_code::seed, 4);
  if (!a) return call.result();
  for (std::int32_t i = 0; i < 4; ++i) {
    Value& element = a->at(0, i + 1);
    // Set first, so that an argument left out or missing stays 0: a single argument of 5 gives
    // [code, 5, 0, 0, 0].
    element.setInteger(0);
    if (i < count && args[i].kind != kind::missing && !setIntegerPart(element, args[i]))
      return call.error(errorvalue::num);
  }
  return call.result();
}

Value* QorCollect(Value* /*result*/, Context* ctx) {
  FunctionCall call(ctx);
  if (!inRegistrationPass(*ctx)) {
    call.scratch.setInteger(0);
    return call.result();
  }
  // The code alone is the whole property: registration sets the variable's collect field without
  // reading an element. A failed build has already left #N/A, so the null return needs no test.
  buildPropertyArray(call, property_code::collect, 0);
  return call.result();
}

Value* QorIsDate(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return flagProperty(call, property_code::isDate, count, args, L"QorIsDate");
}

Value* QorIsDiscrete(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return flagProperty(call, property_code::isDiscrete, count, args, L"QorIsDiscrete");
}

Value* QorLibrary(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = descriptiveOpening(call, count, args, L"QorLibrary")) return done;
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  // The first argument is judged before the second, and the two fail differently: with no
  // arguments the result is the num error, with only a number it is the value error.
  if (count < 1 || args[0].kind > kind::number) return call.error(errorvalue::num);
  if (count < 2 || args[1].kind != kind::text) return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, property_code::library, 2);
  if (!a) return call.result();
  if (!setIntegerPart(a->at(0, 1), args[0])) return call.error(errorvalue::num);
  a->at(0, 2).setString(args[1].text);
  return call.result();
}

}  // namespace kelvo
