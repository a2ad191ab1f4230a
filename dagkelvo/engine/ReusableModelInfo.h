#pragma once
// A reusable-model reference split into its parts: the name, then
// optionally ":" and a workbook part, then optionally "!" and a worksheet
// (item) part.

#include "platform/pellum/StringExportable.h"

namespace DAG::Kelvo {

struct ReusableModelInfo : public virtual Vexaro::StringExportable {
  ReusableModelInfo() = default;
  // The name runs to the first ":" or "!"; after a ":", the workbook part
  // runs to the next "!"; the rest is the worksheet part. A reference that
  // holds a line terminator leaves all three parts empty. Never fails.
  explicit ReusableModelInfo(const Vexaro::WString& reference);

  // The name, then ":" and the workbook part and "!" and the worksheet part,
  // each only when not empty.
  Vexaro::WString createInvokeModel() const;

  Vexaro::WString toString() const override;

  Vexaro::WString iName;
  Vexaro::WString iWorkbook;
  Vexaro::WString iWorksheet;
};

}  // namespace DAG::Kelvo
