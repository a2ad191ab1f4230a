#pragma once
// The readers that turn a data source into a frame. File readers open
// exactly the path they are given (see FileBytes.h). Every failure throws
// Vexaro::Exception; messages name the file (an OData service by its URL
// without user or query part), never a connection text or a password.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Reader {

// A CSV file as a frame of typed columns (see FieldColumn.h); with header the
// first record gives the column names, else they are Col1, Col2, ... Every
// record must have as many fields as the first. options and selection must
// be empty (queries on text files are not offered); parameters fill a
// selection's query and are unused without one.
DataFrame textFileQuery(const WString& path, bool header, const WString& options,
                        const WString& selection, const WString& parameters);

// The same without a query: with a header unless header is false, fields
// separated by the one ASCII character of separator ("," when empty).
DataFrame textFile(const WString& path);
DataFrame textFile(const WString& path, bool header);
DataFrame textFile(const WString& path, bool header, const WString& separator);

// A CSV file of documents: as textFileQuery, with every column kept as text;
// with a header unless header is false.
DataFrame corpusFile(const WString& path);
DataFrame corpusFile(const WString& path, bool header);

// The UTF-8 text of a file (Util::readFile).
WString textToString(const WString& path);

// A CSV file of item sets, one transaction per record (records may differ in
// length), in item-indicator form (Util::itemsetToBinary); items separated
// as for textFile.
DataFrame itemsetToBinary(const WString& path);
DataFrame itemsetToBinary(const WString& path, const WString& separator);

// A JSON file holding a table document ("objectType" "dataFrame", "data" in
// column or row order, with optional "name", "order", "colNames",
// "rowNames", "colTypes", "indexCols"), a bare array of column arrays, or an
// array of records (objects with the same members, one column per member).
// A non-empty selection names the member of the top-level object that holds
// the table. A null document gives an empty frame.
DataFrame jsonFile(const WString& path);
DataFrame jsonFile(const WString& path, const WString& selection);

// An XML file whose root element holds one element per row, each holding
// one element per column (named after the column, its text the value),
// typed as the fields of a CSV file are. The first row fixes the columns;
// a later row with other column elements throws. No DTD, external entity or
// network resource is loaded: a document type declaration throws.
DataFrame xmlFile(const WString& path);

// A range of a worksheet of an .xlsx workbook (see xlsx/Workbook.h; macros
// and external links are never run or fetched). sheet names the sheet
// (letter case ignored; the first sheet when empty); range is a cell or
// range in A1 form (A1:D20), cut to the cells the sheet uses, or the whole
// used area when empty. With header the range's first row gives the column
// names (Col1, Col2, ... where a cell is empty). Numbers, booleans (1 and
// 0) and dates (their serials) are numbers, typed as the cells of a JSON
// file are; texts are texts; empty and error cells are empty elements (a
// number past the doubles is the error #NUM!); a formula's cached value is
// read, the formula never evaluated. A file that is no workbook, a missing
// sheet, a range that is no range, lies outside the sheet's cells or spans
// more than Xlsx::kMaxSheetCells cells, and a cell of the range whose value
// cannot be read throw naming it. excelTableQuery reads the same:
// selection repeats sheet and range, and parameters have no query to fill.
DataFrame excelTable(const WString& path, const WString& sheet, const WString& range, bool header);
DataFrame excelTableQuery(const WString& path, const WString& sheet, const WString& range,
                          bool header, const WString& selection, const WString& parameters);

// Databases. The selection names a table, read whole, or is one query
// that only reads, its "?" markers filled from the parameter text in order
// (odbc/ReadOnlyQuery.h, odbc/OdbcFrameReader.h). The ODBC reader takes a
// connection text (a DSN or a DRIVER=... text); the SQL Server and Oracle
// readers compose one for the driver their setting names
// (odbc/ServerConnections.h). The Access reader reads the table the
// selection names from a .mdb or .accdb file through mdbtools.
DataFrame odbcDatabase(const WString& connection, const WString& selection,
                       const WString& parameters);
DataFrame msAccessDatabase(const WString& path, const WString& selection,
                           const WString& parameters);
DataFrame msSQLDatabase(const WString& server, const WString& database, bool trusted,
                        const WString& userId, const WString& password, const WString& selection,
                        const WString& parameters);
DataFrame oracleDatabase(const WString& server, const WString& database, const WString& userId,
                         const WString& password, const WString& selection,
                         const WString& parameters);
// The rows of an OData service: connection is the service URL (http or
// https), selection the entity set, parameters its query options, headers
// the request headers (@Header=name:value, repeated); every page is read
// (odata/ODataSource.cpp, odata/ODataFetch.h).
DataFrame odataSource(const WString& connection, const WString& selection, const WString& headers,
                      const WString& parameters);

}  // namespace Vexaro::Reader
