#pragma once
// .xlsx packages put together part by part at test time, for the cell forms
// and package layouts that the workbook writers do not make: the cells of
// each sheet given as the XML inside its sheetData, every part open to
// change before the members are zipped.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kelvo::test {

struct RawSheet {
  std::string name;
  std::string sheetData;  // the rows, e.g. <row r="1"><c r="A1"><v>1</v></c></row>
};

// The members of a workbook of the sheets: the content types, the package's
// and the workbook's relationships (sheet N as rId<N>), the workbook part and
// xl/worksheets/sheet<N>.xml for sheet N, counted from 1.
std::map<std::string, std::string> rawWorkbookParts(const std::vector<RawSheet>& sheets);

// Zips the members at path; fails the calling test on any error.
void writePackage(const std::filesystem::path& path,
                  const std::map<std::string, std::string>& members);

}  // namespace kelvo::test
