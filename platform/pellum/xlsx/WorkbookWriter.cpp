// Writer::excelFile: a frame to a workbook.
#include "platform/pellum/Writer.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/NewWorkbook.h"
#include "platform/pellum/xlsx/SheetRewrite.h"

#include <filesystem>

namespace Vexaro::Writer {

void excelFile(const DataFrame& frame, const WString& path) { Xlsx::writeNewWorkbook(frame, path, L"Sheet1"); }

void excelFile(const DataFrame& frame, const WString& path, const WString& sheet) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::path(toUtf8(path)), error)) {
    Xlsx::writeSheetIntoWorkbook(frame, path, sheet);
  } else {
    Xlsx::writeNewWorkbook(frame, path, sheet);
  }
}

}  // namespace Vexaro::Writer
