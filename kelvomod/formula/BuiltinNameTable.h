#pragma once
// The built-in function name table: which function a name in a formula
// stands for. Some entries are recognised only under conditions that come
// from the workbook link (application version, workbook language) and from
// the compilers' option words; the table's owner gathers them into a
// BuiltinNameConditions record for every lookup. A name that is no built-in
// is left to the owner, which enters it as a user-defined name.

#include "kelvomod/formula/BuiltinInfo.h"
#include "kelvomod/formula/BuiltinNameEntry.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace kelvo {

struct BuiltinNameConditions {
  bool hasWorkbookLink = false;
  // Read only with a workbook link. A version that is not a number counts as
  // below every version mark.
  double applicationVersion = std::numeric_limits<double>::quiet_NaN();
  int workbookLanguage = 0;  // primary language identifier of the workbook
  // Option words of the formula compiler and of the function-object compiler;
  // 0 for a compiler the context does not have.
  std::uint32_t formulaCompilerOptions = 0;
  std::uint32_t funObjCompilerOptions = 0;
};

class BuiltinNameTable {
 public:
  // Option bits that enable the four name groups.
  static constexpr std::uint32_t kQorNames = 0x40;         // either compiler
  static constexpr std::uint32_t kRiskAliases = 0x80;      // formula compiler only
  static constexpr std::uint32_t kGeneratorNames = 0x100;  // formula compiler only
  static constexpr std::uint32_t kCbAliases = 0x200;       // formula compiler only
  // All four groups: the options of compilers that evaluate uncertainty
  // models (data-science runs enable none).
  static constexpr std::uint32_t kUncertaintyNameGroups =
      kQorNames | kRiskAliases | kGeneratorNames | kCbAliases;

  // The entry that name stands for under the conditions, or null. The
  // comparison is exact over the whole text, except for the risk aliases
  // that match whatever the case of A to Z.
  static const BuiltinNameEntry* find(std::wstring_view name, const BuiltinNameConditions& conditions);

  // Copies writtenName into info. When name is a built-in under the
  // conditions, records its entry in info and returns true. Otherwise returns
  // false and leaves the rest of info alone: the caller then enters the name
  // in its registry of user-defined names.
  static bool lookup(std::wstring_view name, std::wstring_view writtenName, const BuiltinNameConditions& conditions,
                     BuiltinInfo& info);

  // Whether the entry's recognition condition holds.
  static bool isRecognised(const BuiltinNameEntry& entry, const BuiltinNameConditions& conditions);
};

}  // namespace kelvo
