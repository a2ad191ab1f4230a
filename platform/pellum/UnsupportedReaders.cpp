/*
 * Gives each of these data source readers a body that throws through refuseUnsupported, so a call
 * compiles and fails at run time with the code Unsupported. No argument is read, so the outcome
 * never depends on them.
 */
#include "platform/pellum/Reader.h"
#include "platform/pellum/UnsupportedSource.h"

namespace Vexaro::Reader {

// No return is needed, because refuseUnsupported is declared noreturn.
DataFrame odbcDatabase(const WString&, const WString&, const WString&) { refuseUnsupported("ODBC data sources"); }

DataFrame msAccessDatabase(const WString&, const WString&, const WString&) {
  refuseUnsupported("Access database sources");
}

DataFrame msSQLDatabase(const WString&, const WString&, bool, const WString&, const WString&, const WString&,
                        const WString&) {
  refuseUnsupported("SQL Server data sources");
}

DataFrame oracleDatabase(const WString&, const WString&, const WString&, const WString&, const WString&,
                         const WString&) {
  refuseUnsupported("Oracle data sources");
}

DataFrame odataSource(const WString&, const WString&, const WString&, const WString&) {
  refuseUnsupported("OData sources");
}

}  // namespace Vexaro::Reader
