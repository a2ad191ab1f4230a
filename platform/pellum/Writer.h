#pragma once
// The writers that put a frame into a file or a database. File writers
// replace exactly the file at the path they are given (a confined path
// beneath its folder, see platform/os/ConfinedFile.h). Every failure throws
// Vexaro::Exception; messages name the file, never a connection text or a
// password.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Writer {

// A CSV file with a header line of the column names (readable by
// Reader::textFile).
void textFile(const DataFrame& frame, const WString& path);
// A JSON table document (readable by Reader::jsonFile).
void jsonFile(const DataFrame& frame, const WString& path);
// An XML file of the form Reader::xmlFile reads, the root element named
// "dataFrame" and the rows "row"; each column name must be an XML name.
void xmlFile(const DataFrame& frame, const WString& path);

// An .xlsx workbook (readable by Reader::excelTable): a header row of the
// column names, then the rows (see xlsx/NewWorkbook.h). Without a sheet the
// file is replaced by a workbook of one sheet, Sheet1. With a sheet, a new
// file gets that one sheet, and a workbook that exists gets the sheet
// replaced or added with its other sheets kept (see xlsx/SheetRewrite.h).
void excelFile(const DataFrame& frame, const WString& path);
void excelFile(const DataFrame& frame, const WString& path, const WString& sheet);

// Targets this library does not write; each throws an Exception that names
// the kind of target (no library here creates Access databases or tables).
void msAccessDatabase(const DataFrame& frame, const WString& path);
void msAccessDatabase(const DataFrame& frame, const WString& path, const WString& table);

// Database tables (odbc/OdbcTableWriter.h): the frame replaces the table
// named, in one transaction where the database offers them; the forms
// without a table name write the table named after the frame ("dataFrame"
// for a frame without a name). Connections as for the readers of Reader.h.
void msSQLDatabase(const DataFrame& frame, const WString& server, const WString& database,
                   bool trusted, const WString& userId, const WString& password);
void msSQLDatabase(const DataFrame& frame, const WString& server, const WString& database,
                   bool trusted, const WString& userId, const WString& password,
                   const WString& table);
void odbcDatabase(const DataFrame& frame, const WString& connection);
void odbcDatabase(const DataFrame& frame, const WString& connection, const WString& table);
void oracleDatabase(const DataFrame& frame, const WString& server, const WString& database,
                    const WString& userId, const WString& password);
void oracleDatabase(const DataFrame& frame, const WString& server, const WString& database,
                    const WString& userId, const WString& password, const WString& table);

}  // namespace Vexaro::Writer
