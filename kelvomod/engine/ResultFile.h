#pragma once
// The result file that solve writes: the whole result document as UTF-8,
// replacing any earlier file whole or not at all (a write that fails leaves
// it as it was, see platform/os/FileReplacement.h).

#include "kelvomod/engine/ModelDescription.h"

#include <string>

namespace Vexaro::Kelvo {

// The status message of a run whose result file could not be written.
inline constexpr const wchar_t* kUnwrittenResultFileText = L"Unable to write the result file.";

// Writes the text to the settings' result file. A file that cannot be
// written turns a successful run's status into -1, "Unable to write the
// result file."; a failed run keeps its own status.
void writeResultFile(ModelDescription& engine, const std::wstring& text);

}  // namespace Vexaro::Kelvo
