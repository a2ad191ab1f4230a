// Writer::excelFile: a frame to a workbook.
#include "platform/pellum/Writer.h"
#include "platform/pellum/xlsx/NewWorkbook.h"
#include "platform/pellum/xlsx/SheetRewrite.h"

namespace Vexaro::Writer {

// Without a sheet name the frame goes through writeNewWorkbook under the fixed name Sheet1, while
// the overload below goes through writeSheet.
void excelFile(const DataFrame& frame, const WString& path) {
  Xlsx::writeNewWorkbook(frame, path, L"Sheet1");
}

void excelFile(const DataFrame& frame, const WString& path, const WString& sheet) {
  Xlsx::writeSheet(frame, path, sheet, true);
}

}  // namespace Vexaro::Writer
