#include "kelvomod/runtime/ErrorDetail.h"

#include "kelvomod/formula/CWorkbookLink.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/Context.h"

#include <algorithm>
#include <cwchar>

namespace kelvo {

void ErrorDetail::keepFirstDetail(const wchar_t* text) {
  if (!text || !detail.empty()) return;
  detail.assign(text, std::min(std::wcslen(text), kDetailLimit));
}

void ErrorDetail::addCircularCell(Context* context, const CellLocation* location, bool isStart) {
  if (complete || !location) return;
  // The chain names each cell by its sheet and reference text, which only a
  // workbook link can give: runs of model text track the start and the
  // completion alone.
  const CWorkbookModel* model = context && context->workbook ? context->workbook->linkedModel.get() : nullptr;
  std::wstring cell;
  if (model && model->locationText(location, true, true, false, cell)) chain.push_back(std::move(cell));
  if (isStart)
    start.assign(*location);
  else if (location->equals(start))
    complete = true;
}

}  // namespace kelvo
