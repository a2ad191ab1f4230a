/*
 * Turns a name in a formula into a code the compiler can emit: the built-in table is asked first,
 * and any other name gets an entry in the user registry, whose flags are set from the workbook
 * link's reply. The registry lives in a list that owns the entries, a map by name and an index by
 * id. List and map grow together on registration, whereas the index is filled only by its own
 * rebuild, so it lacks names registered since then. Ids follow list positions, so entries must not
 * be removed or reordered.
 */
#include "kelvomod/formula/CFunctionTable.h"

#include "kelvomod/formula/CFormulaCompiler.h"
#include "kelvomod/formula/CFunObjCompiler.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {
namespace {

// The diagnostic of a call of a name that the workbook defines and resolves.
constexpr DiagnosticType kWorkbookDefinedName = 8;
// The model-property flag that a name nothing serves clears.
constexpr std::size_t kNamesResolvedProperty = 1;

}  // namespace

CFunctionTable::CFunctionTable(Context* context) : context(context) {}

bool CFunctionTable::lookup(std::wstring_view name, std::wstring_view writtenName, BuiltinInfo& info) {
  if (BuiltinNameTable::lookup(name, writtenName, nameConditions(), info)) return true;

  // A user-defined name. Every name ends with a code, so that the compiler
  // can emit the call; what the name means is decided when the call runs.
  DefinedNameReply reply = askWorkbook(name);
  // Without a workbook link the reply keeps its defaults, so the name starts out as unresolved
  // here.
  bool unresolved = !reply.answered || !reply.known || reply.unresolved;
  UserFunctionEntry* entry = registerUserFunction(name);
  if (!entry) {
    context->setErrorForSymbol(kErrorSymbolTableFull, nullptr, context->currentSymbol());
    record(0, name, -1, 0, 1, info);
    return false;
  }
  // A boxed function or box iterator already bound to the entry, or a definition containing a
  // LAMBDA, makes the name count as resolved even if the link does not know it.
  unresolved = unresolved && !entry->boxFunction && !entry->boxIterator &&
               reply.definition.find(L"LAMBDA(") == std::wstring::npos;
  // Both flags are written at every lookup, also for an existing entry, so the latest reply
  // replaces earlier ones.
  entry->workbookName = reply.known ? 1 : 0;
  entry->unresolved = unresolved ? 1 : 0;
  if (reply.known && !unresolved) context->addDiagnostic(kWorkbookDefinedName, nullptr, context->currentSymbol());
  if (unresolved) context->modelPropertyFlags[kNamesResolvedProperty] = 0;
  record(entry->id, name, -1, 0, entry->unresolved, info);
  info.userEntry = entry;
  return false;
}

void CFunctionTable::record(BuiltinCode code, std::wstring_view registeredName, std::int16_t maxArgs,
                            std::int16_t optionalArgs, std::uint8_t isVolatile, BuiltinInfo& info) {
  info.record(code, registeredName, maxArgs, optionalArgs, isVolatile);
}

UserFunctionEntry* CFunctionTable::registerUserFunction(std::wstring_view name) {
  std::wstring key(name);
  if (auto found = userByName_.find(key); found != userByName_.end()) return found->second;
  if (userFunctions.size() >= kMaxUserFunctions) return nullptr;

  auto entry = std::make_unique<UserFunctionEntry>();
  // The id is taken before the entry is appended: the first gets -1, and with 32767 entries
  // present the last gets -32768.
  entry->id = static_cast<BuiltinCode>(-(userCount() + 1));
  entry->name = key;
  // A new entry starts unbound: whatever builds a decision table, FEEL
  // expression function, boxed function or box iterator binds the entry
  // of its name.
  UserFunctionEntry* made = userFunctions.emplace_back(std::move(entry)).get();
  userByName_.emplace(std::move(key), made);
  return made;
}

bool CFunctionTable::indexUserFunctions() {
  // One slot more than there are entries, because ids start at -1: three entries need slots 0 to
  // 3.
  userIndex.assign(userFunctions.size() + 1, nullptr);
  for (const auto& entry : userFunctions) userIndex[static_cast<std::size_t>(-entry->id)] = entry.get();
  return true;
}

bool CFunctionTable::isStructureDependent(BuiltinCode code) const {
  const UserFunctionEntry* entry = userEntry(code);
  bool boundToCallable = entry && (entry->boxFunction || entry->boxIterator || entry->functionObject);
  return BuiltinCodeClass::isStructureDependent(code, boundToCallable);
}

CFunctionTable::DefinedNameReply CFunctionTable::askWorkbook(std::wstring_view name) const {
  DefinedNameReply reply;
  CWorkbookLink* link = context->workbook.get();
  if (!link) return reply;
  const std::wstring key(name);
  if (link->definedNameFormula(0, 0, key, reply.definition)) {
    // Upper-casing a to z is enough for the caller's search for "LAMBDA(" to ignore letter case.
    for (wchar_t& c : reply.definition)
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  reply.answered = link->lookupHostFunction(key, reply.known, reply.unresolved);
  return reply;
}

BuiltinNameConditions CFunctionTable::nameConditions() const {
  BuiltinNameConditions conditions;
  if (context->formulaCompiler)
    conditions.formulaCompilerOptions = context->formulaCompiler->options;
  if (context->funObjCompiler) conditions.funObjCompilerOptions = context->funObjCompiler->options;
  CWorkbookLink* link = context->workbook.get();
  if (!link) return conditions;
  conditions.hasWorkbookLink = true;
  if (const CWorkbookModel* model = link->primaryModel) {
    conditions.applicationVersion = model->applicationVersion;
    conditions.workbookLanguage = model->languageCode;
  }
  return conditions;
}

const UserFunctionEntry* CFunctionTable::userEntry(BuiltinCode code) const {
  if (code >= 0) return nullptr;
  // Code -1 gives position 0 and -3 gives 2. Reading the owning list finds an entry even before
  // the index is rebuilt.
  std::size_t position = static_cast<std::size_t>(-(code + 1));
  return position < userFunctions.size() ? userFunctions[position].get() : nullptr;
}

}  // namespace kelvo
