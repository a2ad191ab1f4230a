/*
 * Builds ranges from text and answers how two points or ranges lie to each other. feelRange parses
 * a text such as "[1..5)" into a FeelRange, with bounds as numbers and a kind shared by its
 * endpoints. Each relation is a constant table entry with up to four tests, one per pairing of
 * point and range, and relate() checks the operands, reduces them to Sides and runs the fitting
 * test. A pairing without a test, or operands of different kinds, records an error and gives null.
 */
#include "kelvomod/decision/feel/FeelRangeFunctions.h"

#include "kelvomod/decision/feel/FeelBuiltinFrame.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/feel/FeelTypes.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/TextEdit.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <optional>
#include <string>

namespace kelvo {
namespace {

// Range texts shorter than this are read; endpoint texts up to
// kMaxIsoTextLength characters.
constexpr std::size_t kRangeTextLimit = 32768;

// Reads one endpoint text into the bound, its text and the range's
// endpoint kind (set, or checked against the kind already set). False for
// an endpoint that does not make a range.
bool readEndpoint(std::wstring text, double& bound, std::wstring& boundText, FeelRange& range) {
  trimWhitespace(text);
  // An overlong endpoint makes the whole range fail; it is not cut short.
  if (text.size() > kMaxIsoTextLength) return false;
  int code = temporalcode::none;
  const double x = parseTemporalText(text, code, 0);
  // A finite number means that the text was read as a value of the type in code. Anything else is
  // kept as a text endpoint, without its quotes and with NaN as its bound.
  if (std::isfinite(x)) {
    bound = x;
  } else {
    bound = std::nan("");
    stripQuotes(text, false);
    boundText = text;
    code = feeltype::text;
  }
  ValueKind k = kind::feelNull;
  if (!feelTypeToKind(code, k)) return false;
  // feelNull stands for a kind not yet set. The first endpoint read fixes the kind, and a second
  // one of another kind, such as a date against a text, makes no range.
  if (range.endpointKind != kind::feelNull && range.endpointKind != k) return false;
  range.endpointKind = k;
  return true;
}

// The range of a text; none when the text makes no range.
std::optional<FeelRange> parseRangeText(const std::wstring& whole) {
  FeelRange range;
  // Both ends begin as open; only a sign or bracket found in the text closes one.
  range.startIncluded = 0;
  range.endIncluded = 0;
  if (whole.size() >= kRangeTextLimit) return std::nullopt;
  std::wstring_view t(whole);
  // For a text of blanks only, find_first_not_of gives npos, and min brings that down to the
  // length so that the view just becomes empty.
  t.remove_prefix(std::min(t.find_first_not_of(L' '), t.size()));
  // A blank text is not a failure: it gives a range for which no endpoint was read.
  if (t.empty()) return range;
  const wchar_t first = t[0];
  if (first == L'>' || first == L'<') {
    // One-sided form: ">=5" closes the start and reads "5" as the start bound, while "<5" reads an
    // open end. The other endpoint is not touched.
    const bool inclusive = t.size() > 1 && t[1] == L'=';
    const std::wstring rest(t.substr(inclusive ? 2 : 1));
    if (first == L'>') {
      range.startIncluded = inclusive;
      if (!readEndpoint(rest, range.start, range.startText, range)) return std::nullopt;
    } else {
      range.endIncluded = inclusive;
      if (!readEndpoint(rest, range.end, range.endText, range)) return std::nullopt;
    }
  } else if (first == L'(' || first == L']' || first == L'[') {
    // For "[1..5)" the dots are at 2, low is "1", after is "5)" and high is "5", with the start
    // included and the end not. A leading ']' opens the start just as '(' does.
    range.startIncluded = first == L'[';
    const std::size_t dots = t.find(L"..");
    if (dots == std::wstring_view::npos) return std::nullopt;
    // The first character is a bracket, so dots is at least 1 and the length cannot wrap around.
    std::wstring low(t.substr(1, dots - 1));
    trimWhitespace(low);
    // An endpoint left out, as in "[..5]", is not read, and the kind then comes from the other
    // endpoint alone.
    if (!low.empty() && !readEndpoint(low, range.start, range.startText, range))
      return std::nullopt;
    const std::wstring_view after = t.substr(dots + 2);
    // A closing '[' means an open end, like ')'. Only ']' includes the end, so it is looked for
    // last.
    std::size_t close = after.find(L')');
    if (close == std::wstring_view::npos) close = after.find(L'[');
    if (close == std::wstring_view::npos) close = after.find(L']');
    if (close == std::wstring_view::npos) return std::nullopt;
    range.endIncluded = after[close] == L']';
    std::wstring high(after.substr(0, close));
    trimWhitespace(high);
    if (!high.empty() && !readEndpoint(high, range.end, range.endText, range)) return std::nullopt;
  } else {
    // A text that starts with none of these signs gives the same range as a blank one.
    return range;
  }
  // "[5..1]" makes no range, but equal bounds are accepted. Text bounds are NaN, so their order is
  // not tested.
  if (std::isfinite(range.start) && std::isfinite(range.end) && range.start > range.end)
    return std::nullopt;
  return range;
}

// What a relation compares: a point's number, or a range's bounds with
// their open ends.
struct Side {
  // Only the members for the operand's shape are filled: point for a point, the other four for a
  // range. The rest keep their defaults.
  double point = 0;
  double L = 0;
  double H = 0;
  bool so = false;  // the start is open
  bool eo = false;  // the end is open
};

using PointPoint = bool (*)(double a, double b);
using PointRange = bool (*)(double a, const Side& b);
using RangePoint = bool (*)(const Side& a, double b);
using RangeRange = bool (*)(const Side& a, const Side& b);

// A relation: its name and its test for each pair of shapes (none: the
// pair is not related).
struct Relation {
  const wchar_t* name;
  // These are plain function pointers, so the lambdas in the table must stay without captures.
  PointPoint pointPoint;
  PointRange pointRange;
  RangePoint rangePoint;
  RangeRange rangeRange;
};

// A missing value is ruled out here because it is no point to compare; relate() turns it into null
// before shapes are tested.
bool isPoint(const Value& v) {
  return (isScalarNumberKind(v.kind) && v.kind != kind::missing) || isFeelTemporalKind(v.kind);
}

// The cast rests on the kind being feelRange. The pointer is borrowed from the value's payload and
// is valid only as long as that payload lives.
const FeelRange* rangeOf(const Value& v) {
  return v.kind == kind::feelRange && v.payload ? static_cast<const FeelRange*>(v.payload.get())
                                                : nullptr;
}

Side sideOf(const Value& v) {
  Side s;
  if (const FeelRange* r = rangeOf(v)) {
    s.L = r->start;
    s.H = r->end;
    // The range stores whether an end is included, while the tests ask whether it is open, so both
    // flags are turned round here.
    s.so = !r->startIncluded;
    s.eo = !r->endIncluded;
  } else {
    s.point = v.number;
  }
  return s;
}

// Runs one relation on a and b in the order given; for most relations, swapping them changes the
// answer.
Value* relate(const Relation& relation, const Value& a, const Value& b, Context* ctx) {
  FunctionCall call(ctx);
  // The result is set to null up front, so the early return below does not hand back an unset one.
  feelNullResult(call);
  if (feelOpenTwo(a, b, relation.name)) return call.result();
  if (const Value* e = feelFirstError({&a, &b})) return call.copyOf(*e);
  // This has to come before the shape tests: a missing operand is no point and would end in the
  // operand error instead of a plain null.
  if (a.kind == kind::missing || b.kind == kind::missing) return feelNullResult(call);
  const FeelRange* ra = rangeOf(a);
  const FeelRange* rb = rangeOf(b);
  const Side x = sideOf(a);
  const Side y = sideOf(b);
  // Stays empty when no test fits, which keeps "not related" apart from a test that answered
  // false.
  std::optional<bool> outcome;
  if (isPoint(a) && isPoint(b)) {
    if (relation.pointPoint && a.kind == b.kind) outcome = relation.pointPoint(x.point, y.point);
  } else if (isPoint(a) && rb) {
    // A point fits a range only when its kind is exactly the kind of the range's endpoints.
    if (relation.pointRange && a.kind == rb->endpointKind)
      outcome = relation.pointRange(x.point, y);
  } else if (ra && isPoint(b)) {
    if (relation.rangePoint && b.kind == ra->endpointKind)
      outcome = relation.rangePoint(x, y.point);
  } else if (ra && rb) {
    // Text ranges are left out because their numeric bounds are NaN and could not be compared.
    if (relation.rangeRange && ra->endpointKind == rb->endpointKind &&
        ra->endpointKind != kind::text)
      outcome = relation.rangeRange(x, y);
  }
  if (!outcome) {
    const std::wstring detail = std::wstring(L"function ") + relation.name;
    // Without a context no error is recorded, but the result is null all the same.
    if (ctx) ctx->setErrorForSymbol(kErrorOperandsSameType, detail.c_str(), call.current);
    return feelNullResult(call);
  }
  return feelBooleanResult(call, *outcome);
}

// The relations, each pair of shapes as written in the relation tables.
constexpr Relation kBefore{
    L"before", [](double a, double b) { return a < b; },
    [](double a, const Side& b) { return a < b.L || (a == b.L && b.so); },
    [](const Side& a, double b) { return a.H < b || (a.H == b && a.eo); },
    [](const Side& a, const Side& b) { return a.H < b.L || (a.H == b.L && (a.eo || b.so)); }};
// The mirror of kBefore: a after b equals b before a. At a shared bound one open end is enough, so
// [5..8] is after [1..5) but not after [1..5].
constexpr Relation kAfter{
    L"after", [](double a, double b) { return a > b; },
    [](double a, const Side& b) { return a > b.H || (a == b.H && b.eo); },
    [](const Side& a, double b) { return a.L > b || (a.L == b && a.so); },
    [](const Side& a, const Side& b) { return a.L > b.H || (a.L == b.H && (a.so || b.eo)); }};
// Both touching ends must be closed: [1..5] meets [5..8], but [1..5) does not.
constexpr Relation kMeets{L"meets", nullptr, nullptr, nullptr, [](const Side& a, const Side& b) {
                            return !a.eo && !b.so && a.H == b.L;
                          }};
// kMeets with the operands swapped.
constexpr Relation kMetBy{L"metBy", nullptr, nullptr, nullptr, [](const Side& a, const Side& b) {
                            return !a.so && !b.eo && a.L == b.H;
                          }};
// The same for either order of operands. Ranges that only touch overlap when both touching ends
// are closed: [1..5] and [5..8] do, [1..5] and (5..8] do not.
constexpr Relation kOverlaps{L"overlaps", nullptr, nullptr, nullptr,
                             [](const Side& a, const Side& b) {
                               return (a.H > b.L || (a.H == b.L && !a.eo && !b.so)) &&
                                      (b.H > a.L || (b.H == a.L && !a.so && !b.eo));
                             }};
// a starts first, reaches into b and does not end after it: [1..5] against [3..8] holds, [1..8]
// against [3..5] fails on the last condition. At equal starts, a closed start counts as earlier
// than an open one.
constexpr Relation kOverlapsBefore{L"overlapsBefore", nullptr, nullptr, nullptr,
                                   [](const Side& a, const Side& b) {
                                     return (b.L > a.L || (b.L == a.L && !a.so && b.so)) &&
                                            (a.H > b.L || (a.H == b.L && !a.eo && !b.so)) &&
                                            (b.H > a.H || (b.H == a.H && (a.eo || !b.eo)));
                                   }};
// kOverlapsBefore with the operands swapped; a change to one has to be made in the other.
constexpr Relation kOverlapsAfter{L"overlapsAfter", nullptr, nullptr, nullptr,
                                  [](const Side& a, const Side& b) {
                                    return (a.L > b.L || (a.L == b.L && !b.so && a.so)) &&
                                           (b.H > a.L || (b.H == a.L && !b.eo && !a.so)) &&
                                           (a.H > b.H || (a.H == b.H && (b.eo || !a.eo)));
                                  }};
// The ends must agree in value and in openness, and a must not start before b: [5..10] finishes
// [1..10]. With equal starts, [1..10] does not finish (1..10], since it holds the 1 that b leaves
// out.
constexpr Relation kFinishes{
    L"finishes", nullptr, [](double a, const Side& b) { return !b.eo && b.H == a; }, nullptr,
    [](const Side& a, const Side& b) {
      return a.eo == b.eo && a.H == b.H && (a.L > b.L || (a.L == b.L && (a.so || !b.so)));
    }};
// kFinishes with the operands swapped, so the point is now the second operand.
constexpr Relation kFinishedBy{
    L"finishedBy", nullptr, nullptr, [](const Side& a, double b) { return !a.eo && a.H == b; },
    [](const Side& a, const Side& b) {
      return a.eo == b.eo && a.H == b.H && (b.L > a.L || (a.L == b.L && (!a.so || b.so)));
    }};
// A bound counts as inside only when it is closed: [1..10) includes 1 but not 10. For two ranges a
// shared bound fails only where b is closed and a is open, so (1..10) does not include [1..5].
constexpr Relation kIncludes{L"includes", nullptr, nullptr,
                             [](const Side& a, double b) {
                               return (a.L < b && b < a.H) || (b == a.L && !a.so) ||
                                      (b == a.H && !a.eo);
                             },
                             [](const Side& a, const Side& b) {
                               return (b.L > a.L || (b.L == a.L && (!a.so || b.so))) &&
                                      (a.H > b.H || (a.H == b.H && (!a.eo || b.eo)));
                             }};
// kIncludes with the operands swapped.
constexpr Relation kDuring{L"during", nullptr,
                           [](double a, const Side& b) {
                             return (b.L < a && a < b.H) || (a == b.L && !b.so) ||
                                    (a == b.H && !b.eo);
                           },
                           nullptr,
                           [](const Side& a, const Side& b) {
                             return (a.L > b.L || (a.L == b.L && (!b.so || a.so))) &&
                                    (b.H > a.H || (b.H == a.H && (!b.eo || a.eo)));
                           }};
// The counterpart of kFinishes at the other end: equal starts, and a must not end after b, so
// [1..5] starts [1..10].
constexpr Relation kStarts{
    L"starts", nullptr, [](double a, const Side& b) { return !b.so && b.L == a; }, nullptr,
    [](const Side& a, const Side& b) {
      return a.L == b.L && a.so == b.so && (b.H > a.H || (b.H == a.H && (a.eo || !b.eo)));
    }};
// kStarts with the operands swapped.
constexpr Relation kStartedBy{
    L"startedBy", nullptr, nullptr, [](const Side& a, double b) { return !a.so && a.L == b; },
    [](const Side& a, const Side& b) {
      return a.L == b.L && a.so == b.so && (a.H > b.H || (a.H == b.H && (b.eo || !a.eo)));
    }};
// Ranges must agree in both bounds and both open flags, so [1..5] and [1..5) do not coincide. A
// point against a range has no test and ends in the operand error.
constexpr Relation kCoincides{L"coincides", [](double a, double b) { return a == b; }, nullptr,
                              nullptr,
                              [](const Side& a, const Side& b) {
                                return a.so == b.so && a.L == b.L && a.eo == b.eo && a.H == b.H;
                              }};

}  // namespace

Value* feelRange(Value* /*result*/, Value* from, Context* ctx) {
  FunctionCall call(ctx);
  feelNullResult(call);
  if (feelOpenOne(*from, L"range")) return call.result();
  // A value that is already a range comes back as a copy, as do errors and empty values; other
  // kinds that are not text give null without an error.
  if (from->kind == kind::error || from->kind == kind::empty || from->kind == kind::feelRange)
    return call.copyOf(*from);
  if (from->kind != kind::text) return feelNullResult(call);
  const std::optional<FeelRange> range = parseRangeText(from->text);
  // Unlike a wrong kind of argument, a text that makes no range records an error besides giving
  // null.
  if (!range) {
    if (ctx) ctx->setErrorForSymbol(kErrorRangeBounds, L"function range", call.current);
    return feelNullResult(call);
  }
  Value out(ctx);
  out.assign(*range);
  // out is local to this function, so the answer has to be copied into the call's result.
  return call.copyOf(out);
}

// The relation built-ins differ only in the table entry they pass on. Their first parameter is
// unused, and a and b are dereferenced at once, so neither may be null.
Value* feelBefore(Value*, Value* a, Value* b, Context* ctx) { return relate(kBefore, *a, *b, ctx); }
Value* feelAfter(Value*, Value* a, Value* b, Context* ctx) { return relate(kAfter, *a, *b, ctx); }
Value* feelMeets(Value*, Value* a, Value* b, Context* ctx) { return relate(kMeets, *a, *b, ctx); }
Value* feelMetBy(Value*, Value* a, Value* b, Context* ctx) { return relate(kMetBy, *a, *b, ctx); }
Value* feelOverlaps(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kOverlaps, *a, *b, ctx);
}
Value* feelOverlapsBefore(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kOverlapsBefore, *a, *b, ctx);
}
Value* feelOverlapsAfter(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kOverlapsAfter, *a, *b, ctx);
}
Value* feelFinishes(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kFinishes, *a, *b, ctx);
}
Value* feelFinishedBy(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kFinishedBy, *a, *b, ctx);
}
Value* feelIncludes(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kIncludes, *a, *b, ctx);
}
Value* feelDuring(Value*, Value* a, Value* b, Context* ctx) { return relate(kDuring, *a, *b, ctx); }
Value* feelStarts(Value*, Value* a, Value* b, Context* ctx) { return relate(kStarts, *a, *b, ctx); }
Value* feelStartedBy(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kStartedBy, *a, *b, ctx);
}
Value* feelCoincides(Value*, Value* a, Value* b, Context* ctx) {
  return relate(kCoincides, *a, *b, ctx);
}

}  // namespace kelvo
