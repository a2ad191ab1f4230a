#include "platform/pellum/UnsupportedSource.h"
#include "platform/pellum/Writer.h"

namespace Vexaro::Writer {

void msAccessDatabase(const DataFrame&, const WString&) { refuseUnsupported("Access database targets"); }
void msAccessDatabase(const DataFrame&, const WString&, const WString&) { refuseUnsupported("Access database targets"); }
void msSQLDatabase(const DataFrame&, const WString&, const WString&, bool, const WString&, const WString&) {
  refuseUnsupported("SQL Server targets");
}
void msSQLDatabase(const DataFrame&, const WString&, const WString&, bool, const WString&, const WString&,
                   const WString&) {
  refuseUnsupported("SQL Server targets");
}
void odbcDatabase(const DataFrame&, const WString&) { refuseUnsupported("ODBC targets"); }
void odbcDatabase(const DataFrame&, const WString&, const WString&) { refuseUnsupported("ODBC targets"); }
void oracleDatabase(const DataFrame&, const WString&, const WString&, const WString&, const WString&) {
  refuseUnsupported("Oracle targets");
}
void oracleDatabase(const DataFrame&, const WString&, const WString&, const WString&, const WString&,
                    const WString&) {
  refuseUnsupported("Oracle targets");
}

}  // namespace Vexaro::Writer
