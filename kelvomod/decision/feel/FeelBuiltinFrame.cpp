/*
 * Gives built-ins a common start and finish. A built-in first calls the feelOpen function for its
 * argument count, which lets the analysis layer answer for analysis records, then looks for an
 * error argument, and only then reads the values. The result helpers write the call's scratch
 * Value and return call.result(), so a built-in can end with a single return of one of them.
 */
#include "kelvomod/decision/feel/FeelBuiltinFrame.h"

#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

bool isLinearityForm(const Value& v) {
  return v.kind == kind::linearityNode || v.kind == kind::degreeMap;
}

bool anyOfKind(std::initializer_list<const Value*> args, ValueKind k) {
  for (const Value* a : args)
    if (a->kind == k) return true;
  return false;
}

bool anyLinearityForm(std::initializer_list<const Value*> args) {
  for (const Value* a : args)
    if (isLinearityForm(*a)) return true;
  return false;
}

}  // namespace

// A false return means that the built-in must go on and compute the result itself.
bool feelOpenOne(const Value& x, const wchar_t* name) {
  if (isLinearityForm(x)) return x.analysisUnary(true, name);
  if (x.kind == kind::dimensionList) return x.collectDependencies();
  if (x.kind == kind::dependencySet) return x.passDependencies(true);
  return false;
}

bool feelOpenTwo(const Value& x, const Value& y, const wchar_t* name) {
  // Linearity forms are tested first, so a call that mixes one with a dependency record goes to
  // analysisBinary. The dimension list is likewise tested before the dependency set.
  if (anyLinearityForm({&x, &y})) return x.analysisBinary(y, true, name);
  if (anyOfKind({&x, &y}, kind::dimensionList)) return dependenciesOfTwo(x, y);
  if (anyOfKind({&x, &y}, kind::dependencySet)) return x.unionDependencies(y, true);
  return false;
}

bool feelOpenThree(const Value& x, const Value& y, const Value& z, const wchar_t* name) {
  // The third argument joins what the first two gave, held apart from the
  // scratch Value that the second step writes.
  if (anyLinearityForm({&x, &y, &z})) {
    if (!x.analysisBinary(y, true, name)) return false;
    Value pair(z.context);
    pair.assign(scratchResult(z));
    // Here z is the receiver and the joined pair is the argument, so the second step combines z
    // with the outcome of x and y.
    return z.analysisBinary(pair, true, name);
  }
  if (anyOfKind({&x, &y, &z}, kind::dimensionList)) return dependenciesOfThree(x, y, z);
  if (anyOfKind({&x, &y, &z}, kind::dependencySet)) {
    // If the first union fails there is no pair to join with z, so the built-in is told that
    // nothing was produced.
    if (!x.unionDependencies(y, true)) return false;
    Value pair(z.context);
    pair.assign(scratchResult(z));
    return z.unionDependencies(pair, true);
  }
  return false;
}

bool feelOpenList(std::int32_t count, const Value* args, const wchar_t* name) {
  // The count is tested first, so an empty argument list never reaches openArgumentList.
  return count > 0 && openArgumentList(count, args, true, name);
}

const Value* feelFirstError(std::initializer_list<const Value*> args) {
  for (const Value* a : args)
    if (a->kind == kind::error) return a;
  return nullptr;
}

const Value* feelFirstError(std::int32_t count, const Value* args) {
  return firstErrorArgument(count, args);
}

bool isFeelNumeric(const Value& v) { return v.kind == kind::integer || v.kind == kind::number; }

bool isFeelList(const Value& v) {
  // The kind alone is not enough: the array pointer may be null or the array may have no storage,
  // and callers go on to read the elements.
  return v.kind == kind::array && v.array && v.array->hasStorage();
}

bool isPlainFeelList(const Value& v) { return isFeelList(v) && v.array->columns == 1; }

bool feelTruncatedInt(const Value& v, std::int32_t& out) {
  // The kind is tested first, so the number of a text or a list is never converted.
  return isFeelNumeric(v) && feelNumberToInt(v.number, out);
}

Value* feelNullResult(FunctionCall& call) {
  setFeelNull(call.scratch);
  return call.result();
}

Value* feelBooleanResult(FunctionCall& call, bool b) {
  call.scratch.release();
  call.scratch.setBoolean(b ? 1 : 0);
  return call.result();
}

Value* feelIntegerResult(FunctionCall& call, std::int32_t i) {
  call.scratch.release();
  call.scratch.setInteger(i);
  return call.result();
}

Value* feelTextResult(FunctionCall& call, const std::wstring& text) {
  call.scratch.release();
  call.scratch.setString(text);
  return call.result();
}

Value* feelKindResult(FunctionCall& call, std::int32_t k, double x) {
  // This test lets a caller pass on a failed conversion unchecked; feelDuration relies on it to
  // turn unreadable text into null.
  if (!std::isfinite(x)) return feelNullResult(call);
  call.scratch.release();
  call.scratch.setKind(k);
  call.scratch.number = x;
  return call.result();
}

}  // namespace kelvo
