#include "platform/pellum/xlsx/NewWorkbook.h"

#include "platform/os/ConfinedFile.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/CellAddress.h"

#include "platform/pellum/xlsx/XlsxLibraries.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Vexaro::Xlsx {
namespace {

// A file of our own in the temporary folder, removed when done.
class TemporaryWorkbook {
 public:
  explicit TemporaryWorkbook(const WString& path)
      : name_((std::filesystem::temp_directory_path() / "kelvo-workbook-XXXXXX").string()) {
    const int fd = mkstemp(name_.data());
    if (fd < 0)
      throw Exception("Workbook " + Vexaro::quoted(path) +
                          " cannot be written: no temporary file can be made for it.",
                      FileAccess);
    close(fd);
  }
  ~TemporaryWorkbook() { unlink(name_.c_str()); }
  TemporaryWorkbook(const TemporaryWorkbook&) = delete;
  TemporaryWorkbook& operator=(const TemporaryWorkbook&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// The library writes by file name, following links: it writes a temporary
// file of ours, whose bytes then go where the workbook belongs.
class WorkbookFile {
 public:
  WorkbookFile(const WString& path, const std::string& temporary) : path_(path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are done, texts inline
    workbook_ = workbook_new_opt(temporary.c_str(), &options);
    if (workbook_ == nullptr) fail("it cannot be created");
  }
  ~WorkbookFile() {
    if (workbook_ != nullptr)
      workbook_close(workbook_);  // after a failure; the file is then incomplete
  }

  lxw_worksheet* addSheet(const WString& name) {
    const std::string utf8 = toUtf8(name);
    if (name.empty() || workbook_validate_sheet_name(workbook_, utf8.c_str()) != LXW_NO_ERROR)
      throw Exception("The sheet name " + Vexaro::quoted(name) + " is not accepted in a workbook.",
                      InvalidData);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, utf8.c_str());
    if (sheet == nullptr) fail("its sheet cannot be added");
    return sheet;
  }

  void check(lxw_error error) const {
    if (error != LXW_NO_ERROR) fail(lxw_strerror(error));
  }

  void close() {
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    check(workbook_close(workbook));
  }

 private:
  [[noreturn]] void fail(const std::string& reason) const {
    throw Exception("Workbook " + Vexaro::quoted(path_) + " cannot be written: " + reason + ".",
                    FileAccess);
  }

  const WString& path_;
  lxw_workbook* workbook_ = nullptr;
};

}  // namespace

std::string newWorkbookBytes(const DataFrame& frame, const WString& path, const WString& sheetName,
                             bool withHeader) {
  if (frame.getNumRows() >= static_cast<std::size_t>(kMaxRows) ||
      frame.getNumCols() > static_cast<std::size_t>(kMaxColumns))
    throw Exception("A frame of " + std::to_string(frame.getNumRows()) + " rows and " +
                        std::to_string(frame.getNumCols()) + " columns does not fit a worksheet.",
                    InvalidData);
  const TemporaryWorkbook temporary(path);
  WorkbookFile file(path, temporary.name());
  lxw_worksheet* sheet = file.addSheet(sheetName);
  if (withHeader) {
    for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
      const auto column = static_cast<lxw_col_t>(col);
      file.check(
          worksheet_write_string(sheet, 0, column, toUtf8(frame.getColName(col)).c_str(), nullptr));
    }
  }
  for (std::size_t row = 0; row < frame.getNumRows(); ++row) {
    const auto sheetRow = static_cast<lxw_row_t>(withHeader ? row + 1 : row);
    for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
      const DataFrameColumn& values = frame(Util::all, col);
      if (values.isEmptyAt(row)) continue;
      const auto column = static_cast<lxw_col_t>(col);
      if (values.isNumeric()) {
        const double number = frame(row, col).toDouble();
        if (std::isfinite(number))
          file.check(worksheet_write_number(sheet, sheetRow, column, number, nullptr));
      } else {
        file.check(worksheet_write_string(sheet, sheetRow, column,
                                          toUtf8(frame(row, col).toString()).c_str(), nullptr));
      }
    }
  }
  file.close();
  WString written;
  decodeUtf8(temporary.name(), written);
  return readFileBytes(written);
}

void writeNewWorkbook(const DataFrame& frame, const WString& path, const WString& sheetName,
                      bool withHeader) {
  const std::string bytes = newWorkbookBytes(frame, path, sheetName, withHeader);
  if (const int error = platform::os::writeFileContent(pathBytes(path), bytes))
    throw Exception("Workbook " + Vexaro::quoted(path) +
                        " cannot be written: " + platform::os::openFailureText(error) + ".",
                    FileAccess);
}

}  // namespace Vexaro::Xlsx
