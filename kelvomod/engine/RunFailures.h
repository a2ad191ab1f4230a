#pragma once
// The failure translation of a run's action phase: the work's exceptions
// become a status code, a status message and the status-only document.

#include "kelvomod/engine/ModelDescription.h"
#include "kelvomod/engine/ModelerEnums.h"

#include <functional>
#include <string>

namespace Vexaro::Kelvo {

// Runs work and returns its text. When it throws: Terminated gives 1,
// another Vexaro::Exception -1, a JSON error -2 with "Failed to parse
// parameters: " and its message from "Syntax error" on, another standard
// exception -1, anything else -4 with UnknownFailure's message. Messages are
// decoded from UTF-8 (U+FFFD for bad bytes). The stored status changes and
// the status document is returned; the work's partial results are dropped.
std::wstring runWithFailureHandlers(ModelDescription& engine, RunMode mode,
                                    const std::function<std::wstring()>& work);

// A narrow exception message as the status message.
std::wstring messageText(const char* what);

}  // namespace Vexaro::Kelvo
