#include "platform/pellum/UnsupportedSource.h"
#include "platform/pellum/Writer.h"

namespace Vexaro::Writer {

// No library here creates Access databases or tables.
void msAccessDatabase(const DataFrame&, const WString&) { refuseAccessTargets(); }
void msAccessDatabase(const DataFrame&, const WString&, const WString&) { refuseAccessTargets(); }

}  // namespace Vexaro::Writer
