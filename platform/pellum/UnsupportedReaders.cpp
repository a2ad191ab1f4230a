#include "platform/pellum/Reader.h"
#include "platform/pellum/UnsupportedSource.h"

namespace Vexaro::Reader {

DataFrame excelTable(const WString&, const WString&, const WString&, bool) { refuseUnsupported("Excel data sources"); }

DataFrame excelTableQuery(const WString&, const WString&, const WString&, bool, const WString&, const WString&) {
  refuseUnsupported("Excel data sources");
}

}  // namespace Vexaro::Reader
