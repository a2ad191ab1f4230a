// The metalog distribution functions: QorMetalog2 (an unbounded metalog by
// its coefficients), QorMetalog (coefficients and optional bounds) and
// QorMetalogSPT (a symmetric percentile triplet, its probability and
// optional bounds). Each evaluation sets up a metalog engine of its own,
// which draws every trial (its own generator supplies the uniform numbers
// that no prepared ones replace); the properties are read once, from
// trial 1.
#include "kelvomod/distributions/families/CMetalog2Dist.h"
#include "kelvomod/distributions/families/CMetalogDist.h"
#include "kelvomod/distributions/families/CMetalogSPTDist.h"
#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"
#include "kelvomod/uncertainty/frame/TrialDraws.h"
#include "kelvomod/uncertainty/metalog/MetalogFunctions.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>

namespace kelvo {
namespace {

using MetalogParameters = DistributionMember::Parameters;

// Also sizes MetalogTable::list, so the element count must be checked against it before readList
// fills the array.
constexpr std::int32_t kMaxCoefficients = 16;
constexpr std::int32_t kTripletSize = 3;

// The call's coefficients (or triplet), 1-based as the draws read a table,
// and the engine that draws them.
struct MetalogTable : DistributionTable {
  // Slot 0 stays unused. After readList, values points into this array, so a copied table would
  // still refer to the numbers of the one it was copied from.
  std::array<double, kMaxCoefficients + 1> list{};
  CMetalog* engine = nullptr;
};

// The downcast relies on the members below being drawn with a MetalogTable whose engine is already
// set; runMetalogFunction sets it just before drawTrials.
CMetalog& engineOf(const DrawRequest& d) {
  return *static_cast<const MetalogTable*>(d.table)->engine;
}

// Skips the unused slot 0, giving the 0-based list that the distribution classes and
// setCoefficients take.
const double* listOf(const DistributionTable& t) { return t.values + 1; }

// Adapts an engine method to the common draw signature. The shared generator and the parameters
// are ignored, because the engine already holds the coefficients and bounds from its set-up;
// d.lower and d.upper are the bounds of the request itself.
template <double (CMetalog::*Draw)(double, double, double, double, bool)>
double engineDraw(CVariateGenerator&, const MetalogParameters&, const DrawRequest& d) {
  return (engineOf(d).*Draw)(d.lower, d.upper, d.shift, d.u, d.shiftedBounds);
}

template <double (CMetalog::*Sum)(double, double, double, double, std::int32_t, double, double,
                                  bool)>
double engineSum(CVariateGenerator&, const MetalogParameters&, const DrawRequest& d,
                 const CompoundRequest& c) {
  return (engineOf(d).*Sum)(d.lower, d.upper, d.shift, d.u, c.count, c.deductible, c.limit,
                            d.shiftedBounds);
}

std::unique_ptr<CDist> makeUnbounded(const MetalogParameters&, const DistributionTable& t) {
  return std::make_unique<CMetalog2Dist>(t.count, listOf(t));
}
std::unique_ptr<CDist> makeBounded(const MetalogParameters& p, const DistributionTable& t) {
  return std::make_unique<CMetalogDist>(p[0], p[1], t.count, listOf(t));
}
// p[2] is skipped: that position belongs to the triplet, which travels in the table, so the
// probability is p[3].
std::unique_ptr<CDist> makeTriplet(const MetalogParameters& p, const DistributionTable& t) {
  return std::make_unique<CMetalogSPTDist>(p[0], p[1], listOf(t), p[3]);
}

enum class MetalogForm { unbounded, bounded, triplet };

struct MetalogMember {
  DistributionMember row;
  MetalogForm form;
};

// Fills one function's row. minimumArguments equals parameterCount, so optional bounds still hold
// their place in the argument list and are left empty, not dropped.
constexpr MetalogMember metalogMember(std::int32_t code, const wchar_t* name, DistKind distKind,
                                      std::int32_t parameters, MetalogForm form,
                                      DistributionMember::MakeWithTableFn make,
                                      DistributionMember::DrawFn draw,
                                      DistributionMember::SumFn sum) {
  DistributionMember m;
  m.code = code;
  m.name = name;
  m.distKind = distKind;
  m.parameterCount = parameters;
  m.minimumArguments = parameters;
  m.makeWithTable = make;
  m.draw = draw;
  m.sum = sum;
  m.skipsDependencyUnion = true;
  return {m, form};
}

constexpr MetalogMember kMetalog2 =
    metalogMember(9392, L"QorMetalog2", 76, 1, MetalogForm::unbounded, makeUnbounded,
                  engineDraw<&CMetalog::drawUnbounded>, engineSum<&CMetalog::sumDraws>);
// Uses the same sumDraws as the unbounded form; the two differ in the draw method and in the
// bounds given to the engine.
constexpr MetalogMember kMetalog =
    metalogMember(9390, L"QorMetalog", 59, 3, MetalogForm::bounded, makeBounded,
                  engineDraw<&CMetalog::draw>, engineSum<&CMetalog::sumDraws>);
constexpr MetalogMember kMetalogSpt =
    metalogMember(9391, L"QorMetalogSPT", 60, 4, MetalogForm::triplet, makeTriplet,
                  engineDraw<&CMetalog::drawSpt>, engineSum<&CMetalog::sumDrawsSpt>);

// The same parameters and table in every trial.
class ConstantMetalogParameters final : public TrialParameters {
 public:
  // Keeps a pointer to the table, not a copy, so the table must outlive this object.
  ConstantMetalogParameters(const MetalogParameters& values, const DistributionTable& table) {
    values_ = values;
    table_ = &table;
  }
  bool constant() const override { return true; }
  bool selectTrial(std::int32_t) override { return true; }
};

// Gives 0 for anything but an array, which then fails the size check, so readList can dereference
// v.array without a test of its own.
std::int32_t elementCount(const Value& v) {
  return v.kind == kind::array && v.array ? v.array->rows * v.array->columns : 0;
}

// The array's numbers row by row into list[1 ..]; false for an element of
// a kind above 4.
bool readList(const Value& v, MetalogTable& table) {
  const ValueArray& a = *v.array;
  std::int32_t i = 0;
  for (std::int32_t r = 0; r < a.rows; ++r)
    for (std::int32_t c = 0; c < a.columns; ++c) {
      const Value& e = a.at(r, c);
      if (e.kind > kind::number) return false;
      // The increment comes first, so a 2 by 3 array fills list[1] to list[6]. The caller has
      // limited the count to kMaxCoefficients, which keeps i inside the array.
      table.list[static_cast<std::size_t>(++i)] = e.number;
    }
  table.count = i;
  table.values = table.list.data();
  return true;
}

// A bound: its number, NaN (an open end) when empty or left out.
double boundOf(const Value& v) {
  return v.kind <= kind::missing ? DistributionMember::kNaN : v.number;
}

const Value* firstError(std::int32_t n, const Value* args) {
  for (std::int32_t i = 0; i < n; ++i)
    if (args[i].kind == kind::error) return &args[i];
  return nullptr;
}

// The engine set up for the call: the coefficients and bounds, or the
// triplet fit. False when the set-up fails.
bool setUpEngine(CMetalog& engine, MetalogForm form, const MetalogParameters& p,
                 const MetalogTable& t) {
  switch (form) {
    case MetalogForm::unbounded:
      // NaN is given outright because p[0] and p[1] stay 0 for this form, and a 0 would read as a
      // real bound.
      return engine.setCoefficients(t.count, listOf(t), DistributionMember::kNaN,
                                    DistributionMember::kNaN);
    case MetalogForm::bounded:
      return engine.setCoefficients(t.count, listOf(t), p[0], p[1]);
    case MetalogForm::triplet:
      return engine.fitSpt(p[3], t.list[1], t.list[2], t.list[3], p[0], p[1]);
  }
  return false;
}

Value* runMetalogFunction(const MetalogMember& member, std::int32_t variableIndex,
                          std::int32_t argc, Value* args, Context* context) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, true);
  UncertainVar* variable = uncertainVariableAt(c, variableIndex);
  std::int32_t k = 0;
  // k comes back as the number of leading arguments that are the distribution's own; those after
  // it are property arguments.
  if (distributionCallSettled(member.row, variableIndex, argc, args, c, trial, call, k))
    return call.result();

  // The list argument: coef (the last parameter) or qtl (the third).
  const bool triplet = member.form == MetalogForm::triplet;
  // With k = 3 the bounded form finds its coefficients in args[2], after the two bounds; with k =
  // 1 the unbounded form finds them in args[0].
  const Value& list = args[triplet ? 2 : k - 1];
  // Must precede the size and kind checks, which would otherwise turn an error argument into
  // #VALUE!.
  if (const Value* error = firstError(k, args)) return call.copyOf(*error);
  const std::int32_t elements = elementCount(list);
  const bool listFits =
      triplet ? elements == kTripletSize : elements >= 2 && elements <= kMaxCoefficients;
  if (!listFits) return call.error(errorvalue::value);
  // The list is told apart by address, since it is the one argument allowed to be an array. Empty
  // bounds pass here and become NaN in boundOf.
  for (std::int32_t i = 0; i < k; ++i)
    if (&args[i] != &list && args[i].kind > kind::number) return call.error(errorvalue::value);

  PropertySet properties;
  if (!parsePropertyArguments(c, k, argc, args, properties)) return call.error(errorvalue::num);
  MetalogParameters parameters{};
  if (member.form != MetalogForm::unbounded) {
    parameters[0] = boundOf(args[0]);
    parameters[1] = boundOf(args[1]);
  }
  if (triplet) parameters[3] = args[3].number;
  MetalogTable table;
  if (!readList(list, table)) return call.error(errorvalue::value);

  // The properties of trial 1 serve every trial.
  if (!properties.perTrialLengthsFit(1)) return call.error(errorvalue::value);
  // Fixes the properties at trial 1; clearing perTrial afterwards leaves drawTrials nothing that
  // varies by trial.
  properties.selectAt(1);
  properties.perTrial = {};

  // Done before the lock value can end the call, so a locked variable keeps its distribution too.
  // The table's engine is still null at this point; the make functions read only the list and
  // parameters.
  keepDistribution(member.row, parameters, variable, trial, c, &table);
  // A finite lock value is the result as it stands, and no engine is built, so coefficients that
  // the set-up would reject do not matter here.
  if (std::isfinite(properties.lockValue)) return call.number(properties.lockValue);
  // The nothrow form returns null when memory runs out, which lets the failure be recorded on the
  // context and returned as #N/A instead of thrown.
  std::unique_ptr<CMetalog> engine(new (std::nothrow) CMetalog());
  if (!engine) {
    c.setError(kErrorNotEnoughMemory);
    return call.error(errorvalue::na);
  }
  if (!setUpEngine(*engine, member.form, parameters, table)) return call.error(errorvalue::na);
  // The table only borrows the engine. Both are locals of this function and live until drawTrials
  // has returned.
  table.engine = engine.get();
  ConstantMetalogParameters constant(parameters, table);
  TrialDrawSetting setting{c, member.row, variableIndex, variable, trial, true};
  return drawTrials(call, setting, properties, constant);
}

}  // namespace

Value* QorMetalog2(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                   Context* ctx) {
  return runMetalogFunction(kMetalog2, variableIndex, count, args, ctx);
}

Value* QorMetalog(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                  Context* ctx) {
  return runMetalogFunction(kMetalog, variableIndex, count, args, ctx);
}

Value* QorMetalogSPT(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                     Context* ctx) {
  return runMetalogFunction(kMetalogSpt, variableIndex, count, args, ctx);
}

}  // namespace kelvo
