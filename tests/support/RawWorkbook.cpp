/*
 * Builds the XML parts of a minimal workbook in memory and zips a map of parts into a package. The
 * two steps are separate so that a test can alter, add or drop entries of the map between them.
 * Failures while zipping are reported through GoogleTest, and the archive is then discarded.
 */
#include "support/RawWorkbook.h"

#include <gtest/gtest.h>
#include <zip.h>

namespace kelvo::test {

std::map<std::string, std::string> rawWorkbookParts(const std::vector<RawSheet>& sheets) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  // Serves both as the namespace of the r: prefix and as the start of the relationship types
  // below.
  const std::string relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::map<std::string, std::string> members;
  std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  std::string book = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main +
                     "\" xmlns:r=\"" + relationships + "\"><sheets>";
  std::string bookRelationships =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // One number ties a sheet together: the first sheet gets sheet1.xml, sheetId 1 and rId1 in all
    // the parts. The name and the sheetData go in unescaped, so they must already be valid XML.
    const std::string n = std::to_string(i + 1);
    const std::string part = "xl/worksheets/sheet" + n + ".xml";
    types += "<Override PartName=\"/" + part +
             "\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    book += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    bookRelationships += "<Relationship Id=\"rId" + n + "\" Type=\"" + relationships +
                         "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    members[part] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main +
                    "\"><sheetData>" + sheets[i].sheetData + "</sheetData></worksheet>";
  }
  members["[Content_Types].xml"] = types + "</Types>";
  members["xl/workbook.xml"] = book + "</sheets></workbook>";
  members["xl/_rels/workbook.xml.rels"] = bookRelationships + "</Relationships>";
  members["_rels/.rels"] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      relationships + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  return members;
}

void writePackage(const std::filesystem::path& path,
                  const std::map<std::string, std::string>& members) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr) << path << ": libzip error " << error;
  for (const auto& [name, bytes] : members) {
    // The last argument 0 leaves the bytes with the caller. libzip does not copy them and reads
    // them only in zip_close, so members must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      ADD_FAILURE() << name << ": " << zip_strerror(archive);
      // zip_file_add takes over the source only on success, so after a failure it is still ours to
      // free; a null source is accepted.
      zip_source_free(source);
      zip_discard(archive);
      return;
    }
  }
  if (zip_close(archive) != 0) {
    ADD_FAILURE() << path << ": " << zip_strerror(archive);
    // A failed zip_close leaves the archive open, so it still has to be released.
    zip_discard(archive);
  }
}

}  // namespace kelvo::test
