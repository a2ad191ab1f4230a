/*
 * Turns the arguments of the model's database writers into a connection text and a table name,
 * which all end in Odbc::writeTable. An overload without a table name takes it from
 * defaultTableName. The ODBC pair hands on the caller's connection text unchanged under
 * Author::Model, while the SQL Server and Oracle pairs compose theirs from single settings and
 * pass Author::ServerConnection.
 */
#include "platform/pellum/Writer.h"
#include "platform/pellum/odbc/OdbcTableWriter.h"
#include "platform/pellum/odbc/ServerConnections.h"

namespace Vexaro::Writer {

void odbcDatabase(const DataFrame& frame, const WString& connection) {
  Odbc::writeTable(frame, connection, Odbc::defaultTableName(frame), Odbc::Author::Model);
}

void odbcDatabase(const DataFrame& frame, const WString& connection, const WString& table) {
  Odbc::writeTable(frame, connection, table, Odbc::Author::Model);
}

void msSQLDatabase(const DataFrame& frame, const WString& server, const WString& database,
                   bool trusted, const WString& userId, const WString& password) {
  // The seventh argument selects the overload below, so the connection text is composed in one
  // place only.
  msSQLDatabase(frame, server, database, trusted, userId, password, Odbc::defaultTableName(frame));
}

void msSQLDatabase(const DataFrame& frame, const WString& server, const WString& database,
                   bool trusted, const WString& userId, const WString& password,
                   const WString& table) {
  // With trusted set, userId and password are passed along but do not enter the connection text.
  Odbc::writeTable(frame, Odbc::sqlServerConnection(server, database, trusted, userId, password),
                   table, Odbc::Author::ServerConnection);
}

void oracleDatabase(const DataFrame& frame, const WString& server, const WString& database,
                    const WString& userId, const WString& password) {
  oracleDatabase(frame, server, database, userId, password, Odbc::defaultTableName(frame));
}

void oracleDatabase(const DataFrame& frame, const WString& server, const WString& database,
                    const WString& userId, const WString& password, const WString& table) {
  Odbc::writeTable(frame, Odbc::oracleConnection(server, database, userId, password), table,
                   Odbc::Author::ServerConnection);
}

}  // namespace Vexaro::Writer
