#pragma once
// The built-in function table: for every function code the implementation
// that serves it and the arguments its call shape passes. Worksheet codes
// are served by the dispatcher, the FEEL codes 1600 to 1699 by the FEEL
// dispatcher. A row of a function this system does not offer (CUBEVALUE,
// INFO) has no invoker; its calls take the unsupported-function path.

#include "kelvomod/formula/BuiltinCall.h"
#include "kelvomod/formula/BuiltinCode.h"

#include <array>
#include <span>

namespace kelvo {

struct BuiltinFunctionRow {
  BuiltinCode code;
  const wchar_t* implementation;  // the implementation's name
  const wchar_t* arguments;       // the arguments it is passed, as written in the table
  // The registered names of a worksheet code (the second may be null); the
  // FEEL name of a FEEL code (empty for a code without a name).
  std::array<const wchar_t*, 2> names;
  BuiltinInvoker invoker;  // null for a function that is not offered
};

class BuiltinFunctionTable {
 public:
  static constexpr BuiltinCode kFirstFeelCode = 1600;
  static constexpr BuiltinCode kLastFeelCode = 1699;
  // Codes above this one name no built-in function.
  static constexpr BuiltinCode kLastCode = 9921;

  // The rows in table order.
  static std::span<const BuiltinFunctionRow> rows();
  static std::span<const BuiltinFunctionRow> feelRows();
  // The row of a worksheet code, or of a FEEL code; null when there is none.
  static const BuiltinFunctionRow* find(BuiltinCode code);
  static const BuiltinFunctionRow* findFeel(BuiltinCode code);

  // The implementation that serves a worksheet code: its row's invoker, or
  // the one bound to the code; null when there is none.
  static BuiltinInvoker implementation(BuiltinCode code);
  // Binds an implementation to a worksheet code (1 to kLastCode, outside
  // the FEEL codes), a code of the table or a spare one, and returns the one
  // it replaces; a null invoker unbinds. Tests bind doubles to spare codes.
  // Codes that cannot be bound are left alone and give null.
  static BuiltinInvoker bind(BuiltinCode code, BuiltinInvoker invoker);
};

}  // namespace kelvo
