#include "platform/pellum/xlsx/SheetRewrite.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/NewWorkbook.h"
#include "platform/pellum/xlsx/PartXml.h"
#include "platform/pellum/xlsx/Relationships.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <libxml/xmlsave.h>
#include "platform/pellum/xlsx/XlsxLibraries.h"

#include <cstdlib>
#include <filesystem>
#include <list>
#include <strings.h>
#include <unistd.h>

namespace Vexaro::Xlsx {
namespace {

constexpr const char* kCalculationChainType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";

const xmlChar* xmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }
const xmlChar* xmlText(const std::string& text) { return xmlText(text.c_str()); }

std::string serialized(const XmlDocument& document) {
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(document.root()->doc, &bytes, &size, "UTF-8");
  if (bytes == nullptr) throw Exception("Out of memory for a workbook part.", InvalidData);
  std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  xmlFree(bytes);
  return text;
}

// The sheet part of the frame as the writer of new workbooks makes it,
// written to a temporary file and read back.
std::string sheetPartOf(const DataFrame& frame, const WString& sheet, bool withHeader) {
  std::string name = (std::filesystem::temp_directory_path() / "kelvo-sheet-XXXXXX").string();
  const int fd = mkstemp(name.data());
  if (fd < 0) throw Exception("No temporary file can be made for a workbook sheet.", FileAccess);
  close(fd);
  WString path;
  decodeUtf8(name, path);
  struct Remove {
    const std::string& name;
    ~Remove() { std::filesystem::remove(name); }
  } remove{name};
  writeNewWorkbook(frame, path, sheet, withHeader);
  return ZipPackage(path).read("xl/worksheets/sheet1.xml");
}

// The first name of the form prefix<n>suffix that taken rejects.
template <typename Taken>
std::string unusedName(const std::string& prefix, const std::string& suffix, Taken taken) {
  for (int n = 1;; ++n)
    if (!taken(prefix + std::to_string(n) + suffix)) return prefix + std::to_string(n) + suffix;
}

// The edits of one package, applied together when it is closed.
class PackageEdit {
 public:
  explicit PackageEdit(const WString& path) : path_(path) {
    int error = 0;
    archive_ = zip_open(toUtf8(path).c_str(), 0, &error);
    if (archive_ == nullptr) {
      zip_error_t reason;
      zip_error_init_with_code(&reason, error);
      const std::string text = zip_error_strerror(&reason);
      zip_error_fini(&reason);
      fail(text);
    }
  }
  ~PackageEdit() {
    if (archive_ != nullptr) zip_discard(archive_);
  }

  void put(const std::string& member, std::string bytes) {
    contents_.push_back(std::move(bytes));
    zip_source_t* source =
        zip_source_buffer(archive_, contents_.back().data(), contents_.back().size(), 0);
    if (source == nullptr) fail();
    if (zip_file_add(archive_, member.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      fail();
    }
  }
  void remove(const std::string& member) {
    const zip_int64_t index = zip_name_locate(archive_, member.c_str(), ZIP_FL_NOCASE);
    if (index >= 0 && zip_delete(archive_, static_cast<zip_uint64_t>(index)) != 0) fail();
  }
  void commit() {
    if (zip_close(archive_) != 0) fail();
    archive_ = nullptr;
  }

 private:
  [[noreturn]] void fail() const { fail(zip_strerror(archive_)); }
  [[noreturn]] void fail(const std::string& reason) const {
    throw Exception("Workbook " + Vexaro::quoted(path_) + " cannot be rewritten: " + reason + ".",
                    FileAccess);
  }

  const WString& path_;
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
  const std::string sheetPart = sheetPartOf(frame, sheet, withHeader);
  const std::string& workbookPart = workbook.workbookPart();
  const std::string workbookRelationships = relationshipsMember(workbookPart);
  const std::vector<Relationship> relationships = readRelationships(package, workbookPart);
  PackageEdit edit(path);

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
    xmlNewProp(added, xmlText("Target"), xmlText("/" + target));
    xmlNode* override = xmlNewChild(types.root(), types.root()->ns, xmlText("Override"), nullptr);
    xmlNewProp(override, xmlText("PartName"), xmlText("/" + target));
    xmlNewProp(
        override, xmlText("ContentType"),
        xmlText("application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"));

    XmlDocument book = parsePart(package, workbookPart);
    xmlNode* sheets = childElement(book.root(), "sheets");
    if (sheets == nullptr)
      throw Exception("Workbook " + Vexaro::quoted(path) + " lists no sheets.", InvalidData);
    long sheetId = 0;
    for (const xmlNode* node = sheets->children; node != nullptr; node = node->next)
      if (isElement(node, "sheet"))
        sheetId = std::max(
            sheetId, std::strtol(attribute(node, "sheetId").value_or("0").c_str(), nullptr, 10));
    xmlNode* entry = xmlNewChild(sheets, sheets->ns, xmlText("sheet"), nullptr);
    xmlNewProp(entry, xmlText("name"), xmlText(toUtf8(sheet)));
    xmlNewProp(entry, xmlText("sheetId"), xmlText(std::to_string(sheetId + 1)));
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
    edit.remove(relationship.target);
    removeChildren(relationshipsXml.root(), [&](const xmlNode* node) {
      return attribute(node, "Id").value_or("") != relationship.id;
    });
    removeChildren(types.root(), [&](const xmlNode* node) {
      return attribute(node, "PartName").value_or("") != "/" + relationship.target;
    });
  }
  edit.put(target, sheetPart);
  edit.put(workbookRelationships, serialized(relationshipsXml));
  edit.put("[Content_Types].xml", serialized(types));
  edit.commit();
}

void writeSheet(const DataFrame& frame, const WString& path, const WString& sheet,
                bool withHeader) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::path(toUtf8(path)), error)) {
    writeSheetIntoWorkbook(frame, path, sheet, withHeader);
  } else {
    writeNewWorkbook(frame, path, sheet, withHeader);
  }
}

}  // namespace Vexaro::Xlsx
