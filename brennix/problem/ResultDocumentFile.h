#pragma once
// The result document that a problem or a calculator saves (response
// format 2). This engine has no document form of its own: the owner of the
// problem installs what makes the document's text, and the save writes it.

#include <functional>
#include <string>

namespace Corvane::DAG {

// Makes the UTF-8 text of the result document.
using ResultDocumentMaker = std::function<std::string()>;

// Replaces the file at path by the text that make gives, whole or not at
// all (see platform/os/FileReplacement.h). Throws
// CSolverException: not supported (naming what) without a maker, and when
// the file cannot be written.
void saveResultDocument(const ResultDocumentMaker& make, const std::wstring& path,
                        const wchar_t* what);

}  // namespace Corvane::DAG
