/*
 * Entry points that read a frame from a database through ODBC. All of them end in
 * Odbc::readSelection and differ in where the connection text comes from: odbcDatabase passes on
 * its caller's text as Author::Model, while the SQL Server and Oracle readers build the text from
 * separate settings and mark it Author::ServerConnection, which decides how the connection judges
 * it.
 */
#include "platform/pellum/Reader.h"
#include "platform/pellum/odbc/OdbcFrameReader.h"
#include "platform/pellum/odbc/ServerConnections.h"

namespace Vexaro::Reader {

DataFrame odbcDatabase(const WString& connection, const WString& selection,
                       const WString& parameters) {
  return Odbc::readSelection(connection, selection, parameters, Odbc::Author::Model);
}

DataFrame msSQLDatabase(const WString& server, const WString& database, bool trusted,
                        const WString& userId, const WString& password, const WString& selection,
                        const WString& parameters) {
  return Odbc::readSelection(Odbc::sqlServerConnection(server, database, trusted, userId, password),
                             selection, parameters, Odbc::Author::ServerConnection);
}

DataFrame oracleDatabase(const WString& server, const WString& database, const WString& userId,
                         const WString& password, const WString& selection,
                         const WString& parameters) {
  return Odbc::readSelection(Odbc::oracleConnection(server, database, userId, password), selection,
                             parameters, Odbc::Author::ServerConnection);
}

}  // namespace Vexaro::Reader
