#pragma once
// The file that a connection text of the model names. The connection is
// outside input: "\" counts as "/", a relative text is joined to the data
// folder (empty: the working directory), an absolute one must lie in the
// folder and is made relative to it, and ".." may not lead out; drive and
// network roots ("C:\...", "\\srv\...") are refused. The result is the
// confined path of the file in the folder ("<folder>//<inside>", see
// platform/os/ConfinedFile.h), so that every reader and writer opens it
// beneath the folder by the kernel's rule: no link, dangling or not, leads
// out. A link that leads out is refused here already, before anything is
// read or written. A refused connection throws Vexaro::Exception "Data
// source 'NAME' lies outside the data folder."; the connection text itself
// never appears in a message.

#include <string>

namespace Vexaro::Kelvo {

std::wstring confinedDataFilePath(const std::wstring& dataPath, const std::wstring& connection,
                                  const std::wstring& sourceName);

}  // namespace Vexaro::Kelvo
