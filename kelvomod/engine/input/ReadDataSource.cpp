/*
 * Reads one data source into a frame by handing its properties to the reader of its kind.
 * readDataSource first settles the cases that need no reading, then builds the parameter text,
 * confines the path of a file kind and passes everything to readSourceOfKind, which picks the
 * reader from the kind and sometimes from the content. Custom headers are joined to text only on
 * the OData branch, and only after checkCustomHeaders has accepted them. A reader's failure comes
 * back through readDataSource, which may reword its message before it goes on to the caller.
 */
#include "kelvomod/engine/input/ReadDataSource.h"

#include <string>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/engine/input/DataFilePath.h"
#include "platform/pellum/ConnectionString.h"
#include "platform/pellum/FittedModelTable.h"
#include "platform/pellum/ItemIndicators.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odata/RequestHeader.h"
#include "platform/pellum/xlsx/SheetSelection.h"
#include "platform/vexarosdk/KelvoWords.h"

namespace Vexaro::Kelvo {
namespace {

// name=value; per parameter.
WString readerParameterText(const DataSource& source) {
  // Parameters a=1 and b=2 become "a=1;b=2;", and a source without parameters gives an empty text.
  WString text;
  for (const auto& [name, value] : source.parameters) {
    if (name.find_first_of(L";=") != std::wstring::npos ||
        value.find_first_of(L";=") != std::wstring::npos)
      throw Vexaro::Exception("Parameter " + Vexaro::quoted(name) + " of data source " +
                                  Vexaro::quoted(source.name) + " holds ';' or '='.",
                              Vexaro::InvalidData);
    text += name + L"=" + value + L";";
  }
  return text;
}

// @Header=name:value per custom header (each checked as checkCustomHeaders does).
WString readerHeaderText(const ModelerSettings& settings) {
  // The check has to come before the joining: nothing but the mark separates two headers, as in
  // "@Header=A:1@Header=B:2", so a mark inside a value could no longer be told from the start of a
  // header.
  checkCustomHeaders(settings);
  WString text;
  for (const auto& [name, value] : settings.customHeaders) text += L"@Header=" + name + L":" + value;
  return text;
}

DataFrame readWorksheetSource(const WString& path, const WString& selection, bool header,
                              const WString& parameters, const std::wstring& content) {
  const Xlsx::SheetSelection parsed = Xlsx::parseSheetSelection(selection);
  // The range ends at the first "!" of what follows the sheet: "A1:C9!x" gives "A1:C9". Without a
  // "!" find returns npos and substr keeps the whole rest.
  const WString range = parsed.rest.substr(0, parsed.rest.find(L'!'));
  const DataFrame table =
      Reader::excelTableQuery(path, parsed.sheet, range, header, selection, parameters);
  // A worksheet delivers item sets and fitted models as an ordinary table, so they are converted
  // after the reading; other contents keep the table as read.
  if (content == Word::ITEMSET) return Util::itemsetToBinary(table);
  if (isFittedModelContent(content)) return Util::dfToFittedModelDF(table);
  return table;
}

// The reader of the kind; path is the confined file of a file kind.
DataFrame readSourceOfKind(const ModelDescription& engine, const DataSource& source,
                           const WString& kind, const WString& path, const WString& connection,
                           bool header, const WString& selection, const WString& parameters) {
  const std::wstring& content = source.stringProperty(L"content");
  // The content is looked at before the general text query. A corpus or item set goes to a reader
  // of its own, which gets neither the selection nor the parameters.
  if (kind == Keyword::DATA_TYPE_CSV) {
    if (content == Word::CORPUS) return Reader::corpusFile(path, header);
    if (content == Word::ITEMSET) return Reader::itemsetToBinary(path);
    return Reader::textFileQuery(path, header, WString(), selection, parameters);
  }
  if (kind == Keyword::DATA_TYPE_ODBC)
    return Reader::odbcDatabase(connection, selection, parameters);
  if (kind == Keyword::DATA_TYPE_ACCESS || kind == Keyword::DATA_TYPE_MSACCESS)
    return Reader::msAccessDatabase(path, selection, parameters);
  // Both servers take the connection string in pieces, so it is parsed once here; the
  // trusted-connection flag is handed on for the first kind only.
  if (kind == Keyword::DATA_TYPE_MSSQL || kind == Keyword::DATA_TYPE_ORACLE) {
    const ConnectionSettings server = parseConnectionString(connection);
    if (kind == Keyword::DATA_TYPE_MSSQL)
      return Reader::msSQLDatabase(server.server, server.database, server.trustedConnection,
                                   server.userId, server.password, selection, parameters);
    return Reader::oracleDatabase(server.server, server.database, server.userId, server.password,
                                  selection, parameters);
  }
  if (kind == Keyword::DATA_TYPE_EXCEL)
    return readWorksheetSource(path, selection, header, parameters, content);
  if (kind == Keyword::DATA_TYPE_ODATA)
    return Reader::odataSource(connection, selection, readerHeaderText(engine.settings),
                               parameters);
  if (kind == Keyword::DATA_TYPE_JSON) return Reader::jsonFile(path, selection);
  if (kind == Keyword::DATA_TYPE_XML) return Reader::xmlFile(path);
  // An unknown kind ends here with an empty frame rather than an exception, though readDataSource
  // has already required a connection of it.
  return DataFrame();
}

}  // namespace

void checkCustomHeaders(const ModelerSettings& settings) {
  // Stops at the first header that fails, in the order of the settings; an empty list passes.
  for (const auto& [name, value] : settings.customHeaders) {
    Vexaro::OData::checkRequestHeader(name, value);
    if (value.find(L"@Header=") != std::wstring::npos)
      throw Vexaro::Exception("The value of header " + Vexaro::quoted(name) +
                                  " holds '@Header=', which would begin another header.",
                              Vexaro::InvalidData);
  }
}

bool isFittedModelContent(const std::wstring& content) {
  return content == Word::PMML_MODEL || content == Word::JSON_MODEL;
}

DataFrame readDataSource(const ModelDescription& engine,
                         const std::shared_ptr<DataSource>& source) {
  if (!source) throw NoSuchDatasource();
  // A frame already held wins over everything below, so such a source needs no connection, and its
  // direction and content are not looked at.
  if (!source->frame.empty()) return source->frame;
  const std::wstring& content = source->stringProperty(L"content");
  const WString kind = source->stringProperty(Keyword::DATA_TYPE);
  // These two returns stand before the connection check, so an export source or a fitted model
  // outside a worksheet may lack a connection and still gives an empty frame.
  if (source->stringProperty(L"direction") == L"export") return DataFrame();
  if (isFittedModelContent(content) && kind != Keyword::DATA_TYPE_EXCEL) return DataFrame();
  const WString connection = source->stringProperty(L"connection");
  if (connection.empty()) throw NoConnectionInDatasource();

  const bool header = source->numberProperty(L"headerExists") != 0.0;
  const WString selection = source->stringProperty(L"selection");
  const WString parameters = readerParameterText(*source);
  // These must be the kinds for which readSourceOfKind uses path; a file kind added only there
  // would receive an empty path.
  const bool fileKind = kind == Keyword::DATA_TYPE_CSV || kind == Keyword::DATA_TYPE_ACCESS ||
                        kind == Keyword::DATA_TYPE_MSACCESS || kind == Keyword::DATA_TYPE_EXCEL ||
                        kind == Keyword::DATA_TYPE_JSON || kind == Keyword::DATA_TYPE_XML;
  const WString path =
      fileKind ? confinedDataFilePath(engine.settings.dataPath, connection, source->name)
               : WString();
  try {
    return readSourceOfKind(engine, *source, kind, path, connection, header, selection, parameters);
  } catch (const Vexaro::Kelvo::Exception&) {
    // Handlers are tried in order, so this one stands above the next to let the engine's own
    // exceptions out with their message unchanged.
    throw;
  } catch (const Vexaro::Exception& failure) {
    // The readers name the confined path; messages name the file as the
    // model writes it, its source and the data folder it was looked for in.
    std::string message = failure.what();
    const std::string file = Vexaro::quoted(path);
    // Without a file, or when the message does not quote the confined path exactly, there is
    // nothing to replace and the original exception goes on as it was.
    if (path.empty() || message.find(file) == std::string::npos) throw;
    // Cuts at the last "//": "D:/data//a.csv" gives "D:/data". A path without one is kept whole.
    const WString folder = path.substr(0, path.rfind(L"//"));
    message.replace(message.find(file), file.size(),
                    Vexaro::quoted(connection) + " of data source " + Vexaro::quoted(source->name) +
                        " in the data folder " + Vexaro::quoted(folder));
    // The code is carried over, so callers that tell failures apart by code are unaffected; a more
    // derived exception type is not kept.
    throw Vexaro::Exception(message, failure.code());
  }
}

}  // namespace Vexaro::Kelvo
