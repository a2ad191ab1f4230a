#pragma once
// The function table of one Context: it answers the formula lexer's name
// lookups from the built-in name table, keeps the registry of user-defined
// names (names that are no built-in, given negative codes), and carries the
// code classes through which the compilers and the evaluator treat a call.
// The dispatcher that runs a call by its code belongs to this class as well.

#include "kelvomod/formula/BuiltinCode.h"
#include "kelvomod/formula/BuiltinCodeClass.h"
#include "kelvomod/formula/BuiltinInfo.h"
#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/formula/UserFunctionEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvo {

class Context;

class CFunctionTable : public BuiltinCodeClass {
 public:
  // Codes run from -1 down to -32768, so this many user-defined names fit.
  static constexpr std::size_t kMaxUserFunctions = 32768;

  explicit CFunctionTable(Context* context);
  CFunctionTable(const CFunctionTable&) = delete;
  CFunctionTable& operator=(const CFunctionTable&) = delete;

  // --- Name lookup ---------------------------------------------------------
  // name is the lower-cased identifier, writtenName the identifier as
  // written. info always receives writtenName. A built-in name (also one
  // recognised without an implementation, code 0) is recorded into info and
  // gives true. Any other name is entered in the registry of user-defined
  // names and recorded with the entry's id as code, any number of
  // arguments, and the entry's unresolved flag as volatile flag; info then
  // points at the entry and the result is false. When the registry is full,
  // error 22 is recorded at the current symbol and the name is recorded
  // with code 0, so that a call of it gives the unsupported-function result.
  bool lookup(std::wstring_view name, std::wstring_view writtenName, BuiltinInfo& info);

  // Stores code, registered name, counts and volatile flag into info (see
  // BuiltinInfo::record); the caller stores the written name and the user
  // entry.
  static void record(BuiltinCode code, std::wstring_view registeredName, std::int16_t maxArgs,
                     std::int16_t optionalArgs, std::uint8_t isVolatile, BuiltinInfo& info);

  // --- Registry of user-defined names ---------------------------------------
  // The entry whose name equals name exactly (letter case counts), made when
  // the name is new: the next id (-1, -2, ...), both flags 1, no binding.
  // Null when the registry is full.
  UserFunctionEntry* registerUserFunction(std::wstring_view name);
  // Rebuilds userIndex so that it maps the absolute value of every id to its
  // entry; the compilers call it at the end of every compile.
  bool indexUserFunctions();
  std::int32_t userCount() const { return static_cast<std::int32_t>(userFunctions.size()); }

  // --- Code classes --------------------------------------------------------
  // As BuiltinCodeClass::isStructureDependent; a user-defined code is left
  // out when its entry is bound to a boxed function, a box iterator or a
  // LAMBDA object.
  bool isStructureDependent(BuiltinCode code) const;

  std::vector<std::unique_ptr<UserFunctionEntry>> userFunctions;  // registration order, owned
  std::vector<UserFunctionEntry*> userIndex;  // by the absolute value of the id; slot 0 stays null
  Context* context;                           // not owned

 private:
  // What the workbook link says about a name as one of the workbook's
  // defined names.
  struct DefinedNameReply {
    bool answered = false;  // the link gave an answer
    bool known = false;
    bool unresolved = false;
    std::wstring definition;  // upper-cased definition text
  };
  DefinedNameReply askWorkbook(std::wstring_view name) const;
  // The recognition conditions of the built-in names in this context.
  BuiltinNameConditions nameConditions() const;
  // The entry of a user-defined code, or null.
  const UserFunctionEntry* userEntry(BuiltinCode code) const;

  std::unordered_map<std::wstring, UserFunctionEntry*> userByName_;
};

}  // namespace kelvo
