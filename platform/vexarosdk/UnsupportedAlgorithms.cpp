/*
 * Checks settings text by parsing it into a temporary.
 */
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

#include "platform/vexarosdk/KelvoSettings.h"

namespace Vexaro {

// The braces matter: KelvoSettings(text) in parentheses would declare a variable named text.
void readUnusedSettings(const WString& text) { KelvoSettings{text}; }

}  // namespace Vexaro
