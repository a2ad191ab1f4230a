#pragma once
// Binds a test implementation to a built-in code for the life of the
// guard, then gives the code back the implementation it had.

#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"

namespace kelvo::test {

class BoundBuiltin {
 public:
  BoundBuiltin(BuiltinCode code, BuiltinInvoker invoker)
      : code_(code), previous_(BuiltinFunctionTable::bind(code, invoker)) {}
  ~BoundBuiltin() { BuiltinFunctionTable::bind(code_, previous_); }
  BoundBuiltin(const BoundBuiltin&) = delete;
  BoundBuiltin& operator=(const BoundBuiltin&) = delete;

 private:
  BuiltinCode code_;
  BuiltinInvoker previous_;
};

}  // namespace kelvo::test
