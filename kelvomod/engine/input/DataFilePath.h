#pragma once
// The file that a connection text of the model names. The connection is
// outside input: "\" counts as "/", a relative text is joined to the data
// folder (empty: the working directory), an absolute one is taken as is,
// and the result, symlinks resolved, must lie inside the folder; drive and
// network roots ("C:\...", "\\srv\...") are refused. A refused connection
// throws Vexaro::Exception "Data source 'NAME' lies outside the data
// folder." before anything is opened; the connection text itself never
// appears in a message.

#include <string>

namespace Vexaro::Kelvo {

std::wstring confinedDataFilePath(const std::wstring& dataPath, const std::wstring& connection,
                                  const std::wstring& sourceName);

}  // namespace Vexaro::Kelvo
