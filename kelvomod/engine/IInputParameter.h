#pragma once
// A workflow input parameter as the workflow engine hands it to a
// data-mining stage: properties, column lists and inline value rows. The
// cells of the rows belong to whoever filled them and must outlive the runs
// that use the parameter. Copies are deep.

#include "kelvomod/engine/ExportAttributes.h"
#include "platform/pellum/InlineVariant.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace DAG::Kelvo {

class KELVOMOD_API IInputParameter {
 public:
  // The look-up of the engine's model objects: the key, then the key
  // lower-cased; NaN or the shared empty text when neither is stored.
  double getNumberProperty(const std::wstring& key) const;
  const std::wstring& getStringProperty(const std::wstring& key) const;

  std::unordered_map<std::wstring, double> numberProperties;
  std::unordered_map<std::wstring, std::wstring> stringProperties;
  std::vector<std::wstring> selectedColumns;
  std::vector<std::wstring> excludedColumns;
  std::vector<std::wstring> indexColumns;
  std::vector<std::wstring> columnNames;
  std::vector<std::wstring> rowNames;
  bool used = false;
  Vexaro::InlineRows valueRows;
};

}  // namespace DAG::Kelvo
