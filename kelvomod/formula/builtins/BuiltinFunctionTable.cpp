// The rows come from the transcribed table (BuiltinFunctionRows.inc). Each
// row becomes an invoker that calls its implementation with the arguments
// of its call shape, provided a family declares that implementation (see
// BuiltinImplementations.h); a row whose implementation nobody declares
// (a function that is not offered) gets no invoker.
//
// How a declared implementation is told from a missing one: for every
// implementation name of the table, a stand-in function template of that
// name is defined in the global namespace. A row calls the name from inside
// namespace kelvo, so name lookup finds the family's kelvo::NAME whenever a
// family header declares it, and the stand-in only when none does. The
// stand-in returns a marker type that the row's binding recognises at
// compile time; it is never called. A declaration whose parameters do not
// fit the row's arguments is a compile error here, not a silent mismatch.
#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"

#include "kelvomod/formula/builtins/BuiltinImplementations.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <type_traits>

namespace kelvo::unbuilt {
// What the stand-in of an implementation that no family declares yields.
struct Marker {};
}  // namespace kelvo::unbuilt

#define KELVO_IMPLEMENTATION(impl)      \
  template <class... A>                 \
  ::kelvo::unbuilt::Marker impl(A...) { \
    return {};                          \
  }
#define KELVO_BUILTIN(...)
#define KELVO_FEEL_BUILTIN(...)
#include "kelvomod/formula/builtins/BuiltinFunctionRows.inc"
#undef KELVO_IMPLEMENTATION
#undef KELVO_BUILTIN
#undef KELVO_FEEL_BUILTIN

namespace kelvo {
namespace {

// The invoker of a row: the row's call when it reaches a declared
// implementation, none when it reaches the stand-in.
template <class Call>
constexpr BuiltinInvoker bindRow(Call call) {
  if constexpr (std::is_same_v<std::invoke_result_t<Call, Value*, const BuiltinCall&>,
                               unbuilt::Marker>)
    return nullptr;
  else
    return call;
}

#define KELVO_UNPAREN(...) __VA_ARGS__
#define KELVO_ROW(code, impl, arguments, ...)        \
  {code,                                             \
   L"" #impl,                                        \
   L"" #arguments,                                   \
   {__VA_ARGS__},                                    \
   bindRow([](Value* result, const BuiltinCall& c) { \
     return impl(result, KELVO_UNPAREN arguments);   \
   })},
#define KELVO_IMPLEMENTATION(impl)

constexpr BuiltinFunctionRow kRows[] = {
#define KELVO_BUILTIN KELVO_ROW
#define KELVO_FEEL_BUILTIN(...)
#include "kelvomod/formula/builtins/BuiltinFunctionRows.inc"
#undef KELVO_BUILTIN
#undef KELVO_FEEL_BUILTIN
};

constexpr BuiltinFunctionRow kFeelRows[] = {
#define KELVO_BUILTIN(...)
#define KELVO_FEEL_BUILTIN KELVO_ROW
#include "kelvomod/formula/builtins/BuiltinFunctionRows.inc"
#undef KELVO_BUILTIN
#undef KELVO_FEEL_BUILTIN
};

#undef KELVO_IMPLEMENTATION
#undef KELVO_ROW
#undef KELVO_UNPAREN

constexpr std::int32_t kCodeCount = BuiltinFunctionTable::kLastCode + 1;
constexpr std::int32_t kFeelCodeCount =
    BuiltinFunctionTable::kLastFeelCode - BuiltinFunctionTable::kFirstFeelCode + 1;

bool isFeelCode(BuiltinCode code) {
  return code >= BuiltinFunctionTable::kFirstFeelCode &&
         code <= BuiltinFunctionTable::kLastFeelCode;
}

// Row positions by code (-1: no row), for codes 0 to kLastCode and for the
// FEEL codes counted from the first.
template <std::int32_t Count, std::size_t N>
constexpr std::array<std::int16_t, Count> indexRows(const BuiltinFunctionRow (&rows)[N],
                                                    std::int32_t first) {
  std::array<std::int16_t, Count> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < N; ++i) index[rows[i].code - first] = static_cast<std::int16_t>(i);
  return index;
}

constexpr auto kRowIndex = indexRows<kCodeCount>(kRows, 0);
constexpr auto kFeelRowIndex =
    indexRows<kFeelCodeCount>(kFeelRows, BuiltinFunctionTable::kFirstFeelCode);

// The invoker each worksheet code is bound to, starting from its row's.
std::array<BuiltinInvoker, kCodeCount>& boundInvokers() {
  static std::array<BuiltinInvoker, kCodeCount> invokers = [] {
    std::array<BuiltinInvoker, kCodeCount> bound{};
    for (const BuiltinFunctionRow& row : kRows) bound[row.code] = row.invoker;
    return bound;
  }();
  return invokers;
}

}  // namespace

std::span<const BuiltinFunctionRow> BuiltinFunctionTable::rows() { return kRows; }

std::span<const BuiltinFunctionRow> BuiltinFunctionTable::feelRows() { return kFeelRows; }

const BuiltinFunctionRow* BuiltinFunctionTable::find(BuiltinCode code) {
  if (code < 0 || code > kLastCode || kRowIndex[code] < 0) return nullptr;
  return &kRows[kRowIndex[code]];
}

const BuiltinFunctionRow* BuiltinFunctionTable::findFeel(BuiltinCode code) {
  if (!isFeelCode(code)) return nullptr;
  const std::int16_t i = kFeelRowIndex[code - kFirstFeelCode];
  return i < 0 ? nullptr : &kFeelRows[i];
}

BuiltinInvoker BuiltinFunctionTable::implementation(BuiltinCode code) {
  if (code < 1 || code > kLastCode) return nullptr;
  return boundInvokers()[code];
}

BuiltinInvoker BuiltinFunctionTable::bind(BuiltinCode code, BuiltinInvoker invoker) {
  if (code < 1 || code > kLastCode || isFeelCode(code)) return nullptr;
  BuiltinInvoker& slot = boundInvokers()[code];
  const BuiltinInvoker previous = slot;
  slot = invoker;
  return previous;
}

}  // namespace kelvo
