// The degree analysis (evaluation mode 20): the helpers that combine degree
// maps, raise their classes and report nonlinear and non-smooth uses. Every
// result is built in the calling thread's scratch Value. In mode 19 (and for
// operands of kind 19) the helpers hand over to the structure operations of
// the linearity nodes.
#include "kelvomod/runtime/AnalysisLayer.h"

#include "kelvomod/derivatives/LinearityStructure.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <optional>

namespace kelvo {
namespace {

constexpr DiagnosticType kDiagnosticUnknownFunction = 11;
constexpr DiagnosticType kDiagnosticNonSmooth = 12;
constexpr DiagnosticType kDiagnosticNonlinear = 13;
constexpr const wchar_t* kProductName = L"Operator *";

// Gives null for a missing operand and for one of another kind alike, so the union code treats
// both as contributing nothing.
const DegreeMapValue* degreeMapOf(const Value* v) {
  return v && v->kind == kind::degreeMap && v->payload
             ? static_cast<const DegreeMapValue*>(v->payload.get())
             : nullptr;
}

// The context of the first operand that has one.
Context* contextOf(const Value& x, const Value* y) {
  return x.context ? x.context : (y ? y->context : nullptr);
}

ValueKind threadMode(Context* context) {
  // Kind empty stands for no mode: it matches neither 19 nor 20, so callers without a context
  // decline.
  if (!context) return kind::empty;
  std::int32_t* mode = nullptr;
  context->threadState(&mode, nullptr);
  return *mode;
}

// The counting or diagnostic step of a named helper.
void reportUse(Context* context, DiagnosticType type, const wchar_t* name, bool count,
               bool hasCount) {
  if (!context) return;
  // Counting replaces reporting: in counting mode no diagnostic is added. The count does not
  // depend on name, so a null name silences the diagnostic but still counts.
  if (context->countingMode) {
    if (hasCount && count && context->formulaTable) ++context->formulaTable->countedOperations;
    return;
  }
  if (name) context->addDiagnostic(type, name, context->currentSymbol());
}

// The class of variable i of a map read through a dense pointer when it has
// one; 0 beyond the map.
struct DegreeReader {
  explicit DegreeReader(const DegreeMapValue* m)
      : map(m), dense(m && m->degrees ? m->degrees.get() : nullptr), count(m ? m->count : 0) {}
  std::int32_t at(std::int32_t i) const {
    // This test also covers a null map, whose count is 0: for i from 1 up it returns before map is
    // read. Dense classes are 1-based, so callers start at 1.
    if (i > count) return degree::none;
    return dense ? dense[i] : map->degreeOf(i);
  }
  const DegreeMapValue* map;
  const std::int32_t* dense;
  std::int32_t count;
};

// Raises class c to level: the classes 1 .. level - 1 become level.
bool raises(std::int32_t c, std::int32_t level) { return c >= degree::linear && c < level; }

// The common frame: the union of the degree maps among x and y (class by
// class the larger) raised to level (0: no raise) in the scratch Value s.
// Gives the largest class of the union through maxClass.
bool buildDegreeUnion(const Value& x, const Value* y, std::int32_t level,
                      std::int32_t* maxClass = nullptr) {
  Context* context = contextOf(x, y);
  // The scratch Value is reached through an operand that has a context; x is preferred, and also
  // used when there is no y.
  const Value& carrier = x.context || !y ? x : *y;
  Value& s = scratchResult(carrier);
  const DegreeMapValue* px = degreeMapOf(&x);
  const DegreeMapValue* py = degreeMapOf(y);
  // Operands without any degree map depend on no variable, so there is nothing to combine and the
  // answer is false.
  if (!px && !py) return false;
  // The scratch Value may be an operand: that operand is read from a copy.
  std::optional<DegreeMapValue> copyX, copyY;
  // The copies live in the optionals of the enclosing function, so the returned pointer stays
  // valid until the union is finished.
  auto copyOf = [](std::optional<DegreeMapValue>& slot, const DegreeMapValue& m) {
    slot.emplace(m.context);
    slot->assign(m);
    return &*slot;
  };
  // Must happen before setKindSized, which reshapes s and with it the map being read. The walking
  // helpers rely on this, as they pass the scratch Value itself as the first operand.
  if (px && &s == &x) px = copyOf(copyX, *px);
  if (py && &s == y) py = copyOf(copyY, *py);
  // The size comes from x when it has a map. Classes of y beyond that size are left out, in the
  // dense loop and by the range test in insert.
  const std::int32_t n = px ? px->count : py->count;
  if (!s.setKindSized(kind::degreeMap, n) || !s.payload) return false;
  // The thread's operation counter moves in mode 20 and stays as it is when a union is built in
  // another mode.
  if (threadMode(context) == kind::degreeMap) {
    std::int32_t* operations = nullptr;
    context->threadState(nullptr, nullptr, nullptr, &operations);
    ++*operations;
  }
  auto& r = static_cast<DegreeMapValue&>(*s.payload);
  std::int32_t largest = degree::none;
  if (!r.isSparse()) {
    const DegreeReader a(px), b(py);
    std::int32_t* out = r.degrees ? r.degrees.get() : nullptr;
    for (std::int32_t i = 1; out && i <= n; ++i) {
      const std::int32_t c = std::max(a.at(i), b.at(i));
      // Taken before the raise, because analysisMultiply and analysisSquare decide by the classes
      // the operands brought. With level 6 and classes 1 and 2 for one variable, largest sees 2
      // and the stored class is 6; a class 0 stays 0.
      largest = std::max(largest, c);
      if (level > 0 && raises(c, level))
        r.setDegree(i, level);
      else
        out[i] = c;
    }
  } else {
    // Needed because insert keeps the larger of old and new class, so leftover entries would join
    // the union.
    r.sparse.clear();
    for (const DegreeMapValue* m : {px, py}) {
      if (!m) continue;
      const DegreeReader reader(m);
      auto insert = [&](std::int32_t i, std::int32_t c) {
        // Class none is not stored: in a sparse map a missing entry already means it.
        if (i < 1 || i > n || c == degree::none) return;
        // emplace leaves an existing entry alone, so a variable present in both operands needs the
        // explicit maximum.
        auto [at, added] = r.sparse.emplace(i, c);
        if (!added) at->second = std::max(at->second, c);
      };
      if (m->isSparse()) {
        for (const auto& [i, c] : m->sparse) insert(i, c);
      } else {
        for (std::int32_t i = 1; i <= m->count; ++i) insert(i, reader.at(i));
      }
    }
    // The raise waits until both operands are in, so that largest covers the whole union.
    for (auto& [i, c] : r.sparse) {
      largest = std::max(largest, c);
      if (level > 0 && raises(c, level)) {
        c = level;
        r.setDegree(i, level);
      }
    }
  }
  if (maxClass) *maxClass = largest;
  return true;
}

// Every class 1 of the degree map in s becomes 2, through the degree record.
void raiseLinearToQuadratic(Value& s) {
  // Requires s to hold a degree map with its payload; the callers get here just after a successful
  // buildDegreeUnion.
  auto& r = static_cast<DegreeMapValue&>(*s.payload);
  if (r.isSparse()) {
    for (auto& [i, c] : r.sparse)
      if (c == degree::linear) {
        c = degree::quadratic;
        r.setDegree(i, c);
      }
    return;
  }
  for (std::int32_t i = 1; i <= r.count && r.degrees; ++i)
    if (r.degrees[i] == degree::linear) r.setDegree(i, degree::quadratic);
}

// A helper that takes its operands directly: kind 19 hands over to the node
// form, otherwise the union raised to level with the helper's report.
bool raisedUnion(const Value& x, const Value* y, std::int32_t level, DiagnosticType type,
                 const wchar_t* name, bool count, bool hasCount) {
  Context* context = contextOf(x, y);
  // Decided by the kind of the operands and not by the thread's mode: one node among them is
  // enough. The node form receives type and name itself, so reportUse is skipped.
  if (x.kind == kind::linearityNode || (y && y->kind == kind::linearityNode))
    return linearityStructureNode(x, y, level, type, name);
  // Operands without a map leave here, so constants cause neither a diagnostic nor a count.
  if (!buildDegreeUnion(x, y, level)) return false;
  reportUse(context, type, name, count, hasCount);
  return true;
}

// The scratch reset of the walking helpers.
Value& resetScratch(const Value& x) {
  Value& s = scratchResult(x);
  // A plain number is the mark for nothing merged yet: walkInto then starts a new map with the
  // first part, and scratchHoldsMap stays false if no part turns up.
  s.setNumber(0);
  return s;
}

// Calls merge for x, or for every element of an array x within the first
// rows x columns (negative: all).
template <class Merge>
void forEachPart(const Value& x, std::int32_t rows, std::int32_t columns, Merge merge) {
  // A lone map is merged whole; the row and column limits apply to arrays.
  if (x.kind == kind::degreeMap) {
    merge(x);
    return;
  }
  if (x.kind != kind::array || !x.array) return;
  const ValueArray& a = *x.array;
  // Limits larger than the array are cut to its size, and 0 rows or columns visit nothing.
  // Elements that are arrays themselves are not entered.
  const std::int32_t lastRow = rows < 0 ? a.rows : std::min(rows, a.rows);
  const std::int32_t lastColumn =
      columns < 0 ? a.columns : std::min<std::int32_t>(columns, a.columns);
  for (std::int32_t r = 0; r < lastRow; ++r)
    for (std::int32_t c = 0; c < lastColumn; ++c)
      if (a.at(r, c).kind == kind::degreeMap) merge(a.at(r, c));
}

// Walks x, combining each degree-map part into the scratch Value with
// pair (scratch, part) when it already holds a map, else with single (part).
template <class Pair, class Single>
void walkInto(const Value& x, std::int32_t rows, std::int32_t columns, Pair pair, Single single) {
  Value& s = scratchResult(x);
  forEachPart(x, rows, columns, [&](const Value& part) {
    // The kind is looked at again for each part, since the first call to single turns the scratch
    // Value into a map. Later parts then go to pair, with the scratch Value as operand and result
    // at once.
    if (s.kind == kind::degreeMap)
      pair(s, part);
    else
      single(part);
  });
}

// Raises parts to nonSmoothInteger. The names passed on are null, so that the calling helper can
// add one diagnostic for the whole walk instead of one per part.
void mergeParts(const Value& x, std::int32_t rows, std::int32_t columns, bool count) {
  walkInto(
      x, rows, columns,
      [&](const Value& s, const Value& part) { s.analysisBinary(part, count, nullptr); },
      [&](const Value& part) { part.analysisUnary(count, nullptr); });
}

bool scratchHoldsMap(const Value& x) { return scratchResult(x).kind == kind::degreeMap; }

// The mode test of the walking helpers: mode 20 goes on, any other mode
// answers false (mode 19 is served by a LinearityMerge before the test).
bool inDegreeMode(Context* context) { return threadMode(context) == kind::degreeMap; }

}  // namespace

// --- Helpers on the operands themselves ----------------------------------

bool Value::analysisAssign(const Value& y) const { return buildDegreeUnion(*this, &y, 0); }

bool Value::analysisCombine(const Value& y, const wchar_t* name) const {
  // The last false means that this use is not counted in counting mode, unlike the non-smooth
  // helpers below.
  return raisedUnion(*this, &y, degree::smooth, kDiagnosticNonlinear, name, false, false);
}

bool Value::analysisUnaryNamed(const wchar_t* name) const {
  return raisedUnion(*this, nullptr, degree::smooth, kDiagnosticNonlinear, name, false, false);
}

bool Value::analysisComparison(const Value& y, bool count, const wchar_t* name) const {
  // The class goes to nonSmooth, while analysisBinary and analysisUnary go to nonSmoothInteger;
  // otherwise the four take the same path through raisedUnion.
  return raisedUnion(*this, &y, degree::nonSmooth, kDiagnosticNonSmooth, name, count, true);
}

bool Value::analysisUnaryNamed2(bool count, const wchar_t* name) const {
  return raisedUnion(*this, nullptr, degree::nonSmooth, kDiagnosticNonSmooth, name, count, true);
}

bool Value::analysisBinary(const Value& y, bool count, const wchar_t* name) const {
  return raisedUnion(*this, &y, degree::nonSmoothInteger, kDiagnosticNonSmooth, name, count, true);
}

bool Value::analysisUnary(bool count, const wchar_t* name) const {
  return raisedUnion(*this, nullptr, degree::nonSmoothInteger, kDiagnosticNonSmooth, name, count,
                     true);
}

bool analysisUnknownUnary(const Value& x) { return buildDegreeUnion(x, nullptr, degree::unknown); }

// Linear times linear is quadratic; anything beyond is smooth nonlinear.
bool Value::analysisMultiply(const Value& y) const {
  std::int32_t largest = degree::none;
  // The first pass uses level 0 to learn the largest class without raising or reporting anything.
  if (!buildDegreeUnion(*this, &y, 0, &largest)) return false;
  // The operands are united a second time here. If one of them is the scratch Value it already
  // holds the union, and since the larger class wins, repeating the step changes nothing.
  if (largest > degree::linear) return analysisCombine(y, kProductName);
  // Classes 1 in the whole union become 2: a variable linear in one factor is raised even if the
  // other factor does not contain it. No diagnostic is added on this path.
  raiseLinearToQuadratic(scratchResult(*this));
  return true;
}

bool Value::analysisSquare() const {
  std::int32_t largest = degree::none;
  if (!buildDegreeUnion(*this, nullptr, 0, &largest)) return false;
  // Same two passes as analysisMultiply, but with a null name, so going beyond quadratic adds no
  // diagnostic here.
  if (largest > degree::linear) return analysisUnaryNamed(nullptr);
  raiseLinearToQuadratic(scratchResult(*this));
  return true;
}

bool clearDegreeClasses(Value& v, std::int32_t n) {
  if (v.kind != kind::degreeMap || !v.payload) return false;
  auto& map = static_cast<DegreeMapValue&>(*v.payload);
  if (map.degrees) {
    // Entry 0 is left alone because classes start at 1, and n is clamped to the map: count 5 with
    // n = 3 clears 1 to 3, and a negative n clears none. The sparse entries below are dropped
    // whatever n is.
    std::fill(map.degrees.get() + 1, map.degrees.get() + 1 + std::clamp(n, 0, map.count), 0);
  }
  map.sparse.clear();
  return true;
}

// --- Helpers that walk an operand's parts ----------------------------------

bool analysisMerge(const Value& x, bool count) {
  // The scratch Value is not reset, so consecutive calls accumulate. The answer tells whether a
  // map is there now, which may come from an earlier call.
  mergeParts(x, -1, -1, count);
  return scratchHoldsMap(x);
}

bool analysisMergeWithin(const Value& x, std::int32_t rows, std::int32_t columns, bool count) {
  // Negative limits are lifted to 0 because forEachPart would read them as no limit.
  mergeParts(x, std::max(rows, 0), std::max(columns, 0), count);
  return scratchHoldsMap(x);
}

bool analysisGather(const Value& x) {
  if (threadMode(x.context) != kind::degreeMap) return false;  // no node form
  // Joins the parts at level 0, so their classes are kept as they are and nothing is reported.
  walkInto(
      x, -1, -1, [&](const Value& s, const Value& part) { s.analysisAssign(part); },
      [&](const Value& part) { buildDegreeUnion(part, nullptr, 0); });
  return scratchHoldsMap(x);
}

bool analysisMarkNamed(const Value& x, const wchar_t* name) {
  if (LinearityMerge merge(x.context, degree::smooth); merge.active()) {
    merge.add(x);
    return merge.finish(kDiagnosticNonlinear, name);
  }
  if (!inDegreeMode(x.context)) return false;
  // There is no reset before this walk: a map already in the scratch Value becomes part of the
  // result.
  walkInto(
      x, -1, -1, [&](const Value& s, const Value& part) { s.analysisCombine(part, nullptr); },
      [&](const Value& part) { part.analysisUnaryNamed(nullptr); });
  if (!scratchHoldsMap(x)) return false;
  // The parts were merged with a null name, so this is the single diagnostic for the operand.
  reportUse(x.context, kDiagnosticNonlinear, name, false, false);
  return true;
}

bool analysisBranch(const Value& x, bool count, const wchar_t* name) {
  if (LinearityMerge merge(x.context, degree::nonSmooth); merge.active()) {
    merge.add(x);
    return merge.finish(kDiagnosticNonSmooth, name);
  }
  if (!inDegreeMode(x.context)) return false;
  walkInto(
      x, -1, -1,
      [&](const Value& s, const Value& part) { s.analysisComparison(part, count, nullptr); },
      [&](const Value& part) { part.analysisUnaryNamed2(count, nullptr); });
  if (!scratchHoldsMap(x)) return false;
  reportUse(x.context, kDiagnosticNonSmooth, name, count, true);
  return true;
}

bool analysisNonSmooth(const Value& x, bool count, const wchar_t* name) {
  if (LinearityMerge merge(x.context, degree::nonSmoothInteger); merge.active()) {
    merge.add(x);
    return merge.finish(kDiagnosticNonSmooth, name);
  }
  if (!inDegreeMode(x.context)) return false;
  // The reset makes the result depend on this operand alone and lets the merge answer false when
  // it has no map.
  resetScratch(x);
  if (!analysisMerge(x, count)) return false;
  reportUse(x.context, kDiagnosticNonSmooth, name, count, true);
  return true;
}

bool analysisNonSmooth2(const Value& x, const Value& y, bool count, const wchar_t* name) {
  if (LinearityMerge merge(contextOf(x, &y), degree::nonSmoothInteger); merge.active()) {
    merge.add(x);
    merge.add(y);
    return merge.finish(kDiagnosticNonSmooth, name);
  }
  if (!inDegreeMode(contextOf(x, &y))) return false;
  resetScratch(x);
  // The answer is ignored because x may be constant. The next call looks at the same scratch
  // Value, so it is true when either operand brought a map.
  analysisMerge(x, count);
  if (!analysisMerge(y, count)) return false;
  reportUse(contextOf(x, &y), kDiagnosticNonSmooth, name, count, true);
  return true;
}

bool analysisSelect(const Value& x, std::int32_t rows, std::int32_t columns, const Value& y,
                    bool count, const wchar_t* name) {
  Context* context = contextOf(x, &y);
  if (LinearityMerge merge(context, degree::nonSmoothInteger); merge.active()) {
    merge.add(x, std::max(rows, 0), std::max(columns, 0));
    merge.add(y, std::max(rows, 0), std::max(columns, 0));
    return merge.finish(kDiagnosticNonSmooth, name);
  }
  if (!inDegreeMode(context)) return false;
  resetScratch(x);
  // In counting mode the limits are ignored and whole operands are walked. The context is not null
  // here, as inDegreeMode answers false without one.
  const bool whole = context->countingMode;
  for (const Value* v : {&x, &y}) {
    if (whole)
      analysisMerge(*v, count);
    else
      analysisMergeWithin(*v, rows, columns, count);
  }
  if (!scratchHoldsMap(x)) return false;
  reportUse(context, kDiagnosticNonSmooth, name, count, true);
  return true;
}

bool analysisArrayResult(const Value& x, bool count, const wchar_t* name) {
  if (LinearityMerge merge(x.context, degree::nonSmoothInteger); merge.active()) {
    merge.add(x);
    return merge.finishSpread(x, name);
  }
  if (!inDegreeMode(x.context)) return false;
  Value& s = resetScratch(x);
  if (!analysisMerge(x, count)) return false;
  if (x.kind == kind::array && x.array) {
    // Built apart from s, because s is the source copied into each element; turning s into the
    // array first would destroy the merged map.
    Value spread(s.context);
    // If the array cannot be made, s keeps the single merged map and the answer is still true, but
    // the report below is not reached.
    if (!spread.makeArray(x.array->rows, x.array->columns)) return true;
    for (std::int32_t r = 0; r < spread.array->rows; ++r)
      for (std::int32_t c = 0; c < spread.array->columns; ++c) spread.array->at(r, c).assign(s);
    // From here s is an array and no longer a map, so a scratchHoldsMap test after this point
    // would be false.
    s.assign(spread);
  }
  reportUse(x.context, kDiagnosticNonSmooth, name, count, true);
  return true;
}

bool analysisUnknownFunction(std::int32_t count, const Value* args, Context& context) {
  const ValueKind mode = threadMode(&context);
  if (mode == kind::linearityNode) return linearityUnknownFunction(count, args, context);
  if (mode != kind::degreeMap || count <= 0 || !args) return false;
  Value* s = nullptr;
  context.threadScratch(&s);
  if (!s) return false;
  // Reset once before the loop, so that the maps of all arguments join in one result.
  s->setNumber(0);
  // Raising is monotone, so the union of the raised parts is the raised
  // union: each part joins the scratch Value raised to 6.
  for (std::int32_t k = 0; k < count; ++k)
    walkInto(
        args[k], -1, -1,
        [&](const Value& scratch, const Value& part) {
          // The scratch Value is an operand here and is therefore read from a copy. Its classes
          // were raised by earlier parts, so just the new part's classes change in this step.
          buildDegreeUnion(scratch, &part, degree::unknown);
        },
        [&](const Value& part) { analysisUnknownUnary(part); });
  if (s->kind != kind::degreeMap) return false;
  // Added directly and not through reportUse, so it also appears in counting mode.
  context.addDiagnostic(kDiagnosticUnknownFunction, nullptr, context.currentSymbol());
  return true;
}

bool analysisOverArguments(std::int32_t count, const Value* args, bool countFlag,
                           const wchar_t* name) {
  if (count <= 0 || !args) return false;
  if (LinearityMerge merge(args[0].context, degree::nonSmoothInteger); merge.active()) {
    for (std::int32_t k = 0; k < count; ++k) merge.add(args[k]);
    return merge.finish(kDiagnosticNonSmooth, name);
  }
  // The first argument stands for the whole list: its context gives the mode, the scratch Value
  // and the report.
  if (!inDegreeMode(args[0].context)) return false;
  resetScratch(args[0]);
  // The single answers are ignored, as some arguments may be constant; the test after the loop
  // decides for the whole list.
  for (std::int32_t k = 0; k < count; ++k) analysisMerge(args[k], countFlag);
  if (!scratchHoldsMap(args[0])) return false;
  reportUse(args[0].context, kDiagnosticNonSmooth, name, countFlag, true);
  return true;
}

bool analysisOverArrays(std::int32_t n, const Value* const* arrays, std::int32_t rows,
                        std::int32_t columns, std::int32_t m, const Value* const* values,
                        bool countFlag, const wchar_t* name) {
  const Value* first = nullptr;
  // The first pointer that is not null, arrays before values, supplies the context and scratch
  // Value; with none there is nothing to analyse.
  for (std::int32_t k = 0; !first && arrays && k < n; ++k) first = arrays[k];
  for (std::int32_t k = 0; !first && values && k < m; ++k) first = values[k];
  if (!first) return false;
  Context* context = first->context;
  if (LinearityMerge merge(context, degree::nonSmoothInteger); merge.active()) {
    for (std::int32_t k = 0; arrays && k < n; ++k)
      if (arrays[k]) merge.add(*arrays[k], std::max(rows, 0), std::max(columns, 0));
    for (std::int32_t k = 0; values && k < m; ++k)
      if (values[k]) merge.add(*values[k]);
    return merge.finish(kDiagnosticNonSmooth, name);
  }
  if (!inDegreeMode(context)) return false;
  resetScratch(*first);
  auto mergeOne = [&](const Value* v) {
    if (!v) return;
    // Counting mode takes the operands whole, as in analysisSelect; otherwise arrays are cut to
    // rows by columns.
    if (context->countingMode)
      analysisMerge(*v, countFlag);
    else
      analysisMergeWithin(*v, rows, columns, countFlag);
  };
  for (std::int32_t k = 0; arrays && k < n; ++k) mergeOne(arrays[k]);
  // The values go through the same limits as the arrays, which has no effect on a value that is a
  // lone map.
  for (std::int32_t k = 0; values && k < m; ++k) mergeOne(values[k]);
  if (!scratchHoldsMap(*first)) return false;
  reportUse(context, kDiagnosticNonSmooth, name, countFlag, true);
  return true;
}

}  // namespace kelvo
