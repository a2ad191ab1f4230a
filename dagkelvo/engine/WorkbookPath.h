#pragma once
// Whether a model reference names a workbook: its part before the first
// "!" has an extension that starts with ".xls" (case counts, so ".XLSX" is
// no workbook).

#include <filesystem>
#include <string>

namespace DAG::Kelvo {

// The workbook part of the reference, or empty when it names none.
inline std::wstring workbookPartOf(const std::wstring& reference) {
  std::wstring book = reference.substr(0, reference.find(L'!'));
  const std::wstring extension = std::filesystem::path(book).extension().wstring();
  return extension.compare(0, 4, L".xls") == 0 ? book : std::wstring();
}

}  // namespace DAG::Kelvo
