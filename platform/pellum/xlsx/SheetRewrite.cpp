/*
 * Puts a data frame into an existing workbook file by editing its zip package in memory, or hands
 * over to the writer of new workbooks when there is no file. The sheet part is generated first;
 * then the workbook's own XML parts are parsed, changed as trees and queued as new members. The
 * queued edits act on a copy of the package's bytes and take effect together at the commit, whose
 * result replaces the file in one step. An exception before that step leaves the file untouched.
 */
#include "platform/pellum/xlsx/SheetRewrite.h"

#include "platform/os/ConfinedFile.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/NewWorkbook.h"
#include "platform/pellum/xlsx/PartXml.h"
#include "platform/pellum/xlsx/Relationships.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <libxml/xmlsave.h>
#include "platform/pellum/xlsx/XlsxLibraries.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <strings.h>

namespace Vexaro::Xlsx {
namespace {

constexpr const char* kCalculationChainType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";

const xmlChar* xmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const xmlChar* xmlText(const std::string& text) { return xmlText(text.c_str()); }

std::string serialized(const XmlDocument& document) {
  xmlChar* bytes = nullptr;
  int size = 0;
  // libxml2 allocates the buffer, so its text is copied out and the buffer given back with
  // xmlFree.
  xmlDocDumpMemoryEnc(document.root()->doc, &bytes, &size, "UTF-8");
  if (bytes == nullptr) throw Exception("Out of memory for a workbook part.", InvalidData);
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  return text;
}

// The sheet part of the frame as the writer of new workbooks makes it.
std::string sheetPartOf(const DataFrame& frame, const WString& path, const WString& sheet,
                        bool withHeader) {
  // A whole workbook is made in memory and just its sheet part is read back, so a sheet put into
  // an old file is built by the same code as that of a new one.
  return ZipPackage(path, newWorkbookBytes(frame, path, sheet, withHeader))
      .read("xl/worksheets/sheet1.xml");
}

// The first name of the form prefix<n>suffix that taken rejects.
template <typename Taken>
std::string unusedName(const std::string& prefix, const std::string& suffix, Taken taken) {
  // Counting starts at 1 and fills gaps: with sheet1.xml and sheet2.xml taken the result is
  // sheet3.xml, with only sheet2.xml taken it is sheet1.xml.
  for (int n = 1;; ++n)
    if (!taken(prefix + std::to_string(n) + suffix)) return prefix + std::to_string(n) + suffix;
}

// The edits of one package, made on the bytes it was read from and applied
// together when it is closed; libzip then writes the new archive to memory.
class PackageEdit {
 public:
  explicit PackageEdit(const ZipPackage& package) : path_(package.path()) {
    zip_error_t error;
    zip_error_init(&error);
    // A copy of the library's own: writing the new archive may hand parts
    // of the old buffer to the new one, which the library then frees.
    const std::string& bytes = package.bytes();
    void* copy = std::malloc(bytes.size());
    if (copy != nullptr) {
      std::memcpy(copy, bytes.data(), bytes.size());
      // The 1 makes the source own the copy and free it; when no source is made, the copy still
      // belongs to this code.
      source_ = zip_source_buffer_create(copy, bytes.size(), 1, &error);
      if (source_ == nullptr) std::free(copy);
    }
    if (source_ != nullptr) {
      zip_source_keep(source_);  // it outlives the archive: it holds the new bytes
      archive_ = zip_open_from_source(source_, 0, &error);
    }
    if (archive_ == nullptr) {
      const std::string text = zip_error_strerror(&error);
      zip_error_fini(&error);
      fail(text);
    }
    zip_error_fini(&error);
  }
  ~PackageEdit() {
    // An archive that is still open here was never committed, so its edits are dropped. After a
    // commit only the extra reference to the source is left to release.
    if (archive_ != nullptr) zip_discard(archive_);
    if (source_ != nullptr) zip_source_free(source_);
  }
  PackageEdit(const PackageEdit&) = delete;
  PackageEdit& operator=(const PackageEdit&) = delete;

  void put(const std::string& member, std::string bytes) {
    // libzip does not copy these bytes (the final 0 also keeps it from freeing them) and reads
    // them only in zip_close. They therefore need an address that stays put: a list never moves
    // its elements, while a growing vector would move short strings together with their
    // characters.
    contents_.push_back(std::move(bytes));
    zip_source_t* source =
        zip_source_buffer(archive_, contents_.back().data(), contents_.back().size(), 0);
    if (source == nullptr) fail();
    if (zip_file_add(archive_, member.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // The archive takes over the source only when the add succeeds, so after a failure it is
      // freed here.
      zip_source_free(source);
      fail();
    }
  }
  void remove(const std::string& member) {
    const zip_int64_t index = zip_name_locate(archive_, member.c_str(), ZIP_FL_NOCASE);
    // A member that is not found gives a negative index and is passed over without an error.
    if (index >= 0 && zip_delete(archive_, static_cast<zip_uint64_t>(index)) != 0) fail();
  }
  // The bytes of the package with the edits applied.
  std::string commit() {
    if (zip_close(archive_) != 0) fail();
    // A successful zip_close has freed the archive, so the pointer is cleared to keep the
    // destructor from discarding it again. Failures after this point must pass their own reason,
    // because fail() without one asks the archive.
    archive_ = nullptr;
    if (zip_source_open(source_) != 0) fail(zip_error_strerror(zip_source_error(source_)));
    std::string bytes;
    constexpr std::size_t chunk = std::size_t{1} << 16;
    // Each turn grows the text by 65536 bytes, reads into the new space and cuts off what was not
    // filled. An archive of 100000 bytes can arrive as 65536, then 34464, then 0, which ends the
    // loop. A failed read returns -1, which counts as 0 for the cut.
    for (zip_int64_t got = 1; got > 0;) {
      const std::size_t filled = bytes.size();
      bytes.resize(filled + chunk);
      got = zip_source_read(source_, bytes.data() + filled, chunk);
      bytes.resize(filled + static_cast<std::size_t>(std::max<zip_int64_t>(got, 0)));
      if (got < 0) {
        zip_source_close(source_);
        fail(zip_error_strerror(zip_source_error(source_)));
      }
    }
    zip_source_close(source_);
    return bytes;
  }

 private:
  [[noreturn]] void fail() const { fail(zip_strerror(archive_)); }
  [[noreturn]] void fail(const std::string& reason) const {
    throw Exception("Workbook " + Vexaro::quoted(path_) + " cannot be rewritten: " + reason + ".",
                    FileAccess);
  }

  // Held by reference, so the package given to the constructor has to outlive this edit.
  const WString& path_;
  zip_source_t* source_ = nullptr;
  zip* archive_ = nullptr;
  std::list<std::string> contents_;  // the new members' bytes, kept until the archive is closed
};

// The content type that the package's list of types gives member: its
// override, else the default of its extension; empty when neither is given.
// Part names and extensions compare without regard to case.
std::string contentTypeOf(const XmlDocument& types, const std::string& member) {
  const std::string partName = "/" + member;
  const std::size_t dot = member.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : member.substr(dot + 1);
  std::string byExtension;
  for (const xmlNode* node = types.root()->children; node != nullptr; node = node->next) {
    // An override returns at once, even after a matching default, while a default is only
    // remembered because an override may still follow.
    if (isElement(node, "Override") &&
        strcasecmp(attribute(node, "PartName").value_or("").c_str(), partName.c_str()) == 0)
      return attribute(node, "ContentType").value_or("");
    if (isElement(node, "Default") &&
        strcasecmp(attribute(node, "Extension").value_or("").c_str(), extension.c_str()) == 0)
      byExtension = attribute(node, "ContentType").value_or("");
  }
  return byExtension;
}

// Removes the children of parent that keep says no to.
template <typename Keep>
void removeChildren(xmlNode* parent, Keep keep) {
  for (xmlNode* child = parent->children; child != nullptr;) {
    // The next sibling is fetched first, since the child may be freed below. Nodes that are not
    // elements, such as white space, stay.
    xmlNode* next = child->next;
    if (child->type == XML_ELEMENT_NODE && !keep(child)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
    child = next;
  }
}

}  // namespace

void writeSheetIntoWorkbook(const DataFrame& frame, const WString& path, const WString& sheet,
                            bool withHeader) {
  const Workbook workbook(path);
  const ZipPackage& package = workbook.package();
  const std::string sheetPart = sheetPartOf(frame, path, sheet, withHeader);
  const std::string& workbookPart = workbook.workbookPart();
  const std::string workbookRelationships = relationshipsMember(workbookPart);
  const std::vector<Relationship> relationships = readRelationships(package, workbookPart);
  PackageEdit edit(package);

  const std::int32_t existing = workbook.findSheet(sheet);
  std::string target;
  XmlDocument relationshipsXml = parsePart(package, workbookRelationships);
  XmlDocument types = parsePart(package, "[Content_Types].xml");
  if (existing >= 0) {
    const SheetEntry& entry = workbook.sheets()[static_cast<std::size_t>(existing)];
    if (!entry.isWorksheet || package.has(relationshipsMember(entry.part)))
      throw Exception(
          "Sheet " + Vexaro::quoted(entry.name) + " of workbook " + Vexaro::quoted(path) +
              " is no plain worksheet (it has tables, drawings or comments); it is not replaced.",
          InvalidData);
    // The replaced sheet keeps its member name, so the sheet list, the relationship and the
    // content type that lead to it stay valid and the workbook part is not rewritten.
    target = entry.part;
  } else {
    target = unusedName("xl/worksheets/sheet", ".xml",
                        [&](const std::string& name) { return package.has(name); });
    const std::string id = unusedName("rId", "", [&](const std::string& name) {
      return findRelationship(relationships, name) != nullptr;
    });
    xmlNode* added = xmlNewChild(relationshipsXml.root(), relationshipsXml.root()->ns,
                                 xmlText("Relationship"), nullptr);
    xmlNewProp(added, xmlText("Id"), xmlText(id));
    xmlNewProp(
        added, xmlText("Type"),
        xmlText("http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"));
    // The leading slash makes the target count from the package root. Without it, it would be
    // resolved against the workbook part's folder, and xl/worksheets/sheet3.xml would become
    // xl/xl/worksheets/sheet3.xml.
    xmlNewProp(added, xmlText("Target"), xmlText("/" + target));
    // Without an override of its own the new part would get whatever type the package gives its
    // extension by default.
    xmlNode* override = xmlNewChild(types.root(), types.root()->ns, xmlText("Override"), nullptr);
    xmlNewProp(override, xmlText("PartName"), xmlText("/" + target));
    xmlNewProp(
        override, xmlText("ContentType"),
        xmlText("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));

    XmlDocument book = parsePart(package, workbookPart);
    xmlNode* sheets = childElement(book.root(), "sheets");
    if (sheets == nullptr)
      throw Exception("Workbook " + Vexaro::quoted(path) + " lists no sheets.", InvalidData);
    // Sheet ids must be unique but need not follow the order of the sheets, so the new one is the
    // greatest plus one: ids 1, 5 and 3 give 6. A missing or unreadable id counts as 0.
    long sheetId = 0;
    for (const xmlNode* node = sheets->children; node != nullptr; node = node->next)
      if (isElement(node, "sheet"))
        sheetId = std::max(
            sheetId, std::strtol(attribute(node, "sheetId").value_or("0").c_str(), nullptr, 10));
    xmlNode* entry = xmlNewChild(sheets, sheets->ns, xmlText("sheet"), nullptr);
    xmlNewProp(entry, xmlText("name"), xmlText(toUtf8(sheet)));
    xmlNewProp(entry, xmlText("sheetId"), xmlText(std::to_string(sheetId + 1)));
    // The prefix is declared on the entry itself, so r:id is right whatever prefixes the rest of
    // the workbook part declares.
    xmlNs* officeRelationships = xmlNewNs(
        entry, xmlText("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
        xmlText("r"));
    xmlNewNsProp(entry, officeRelationships, xmlText("id"), xmlText(id));
    edit.put(workbookPart, serialized(book));
  }
  // The calculation chain may name cells of the replaced sheet. Only a part
  // that is one is removed, whatever part a relationship names.
  for (const Relationship& relationship : relationships) {
    if (!relationship.isOfKind("calcChain") || relationship.external ||
        contentTypeOf(types, relationship.target) != kCalculationChainType)
      continue;
    // The part, its relationship and its content type entry go together, so that neither list
    // names a member that is gone. The loop runs over the list read earlier, so removing nodes
    // from the tree does not disturb it.
    edit.remove(relationship.target);
    removeChildren(relationshipsXml.root(), [&](const xmlNode* node) {
      return attribute(node, "Id").value_or("") != relationship.id;
    });
    removeChildren(types.root(), [&](const xmlNode* node) {
      return attribute(node, "PartName").value_or("") != "/" + relationship.target;
    });
  }
  edit.put(target, sheetPart);
  // Both lists are serialized only now, because adding a sheet and dropping the calculation chain
  // may each have changed them.
  edit.put(workbookRelationships, serialized(relationshipsXml));
  edit.put("[Content_Types].xml", serialized(types));
  // The new package replaces the old under its name in the same folder, so
  // that a failure leaves the workbook as it was.
  if (const int error = platform::os::replaceFileContent(pathBytes(path), edit.commit()))
    throw Exception("Workbook " + Vexaro::quoted(path) +
                        " cannot be rewritten: " + platform::os::openFailureText(error) + ".",
                    FileAccess);
}

void writeSheet(const DataFrame& frame, const WString& path, const WString& sheet,
                bool withHeader) {
  // With an error code, exists does not throw but returns false on failure, so a path that cannot
  // be examined takes the branch for new workbooks.
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::path(pathBytes(path)), error)) {
    writeSheetIntoWorkbook(frame, path, sheet, withHeader);
  } else {
    writeNewWorkbook(frame, path, sheet, withHeader);
  }
}

}  // namespace Vexaro::Xlsx
