#pragma once
// A JSON document written to a file as it is written, through a buffer of
// its own, so that a large document is never held as one text.

#include <functional>
#include <string>

namespace DAG::Kelvo {

class JsonTextWriter;

// Replaces the file at path by what write writes, whole or not at all (see
// platform/os/FileReplacement.h; an empty path names no file: true). False
// when the file could not be written, the earlier file left as it was.
bool writeJsonFile(const std::wstring& path, const std::function<void(JsonTextWriter&)>& write);

}  // namespace DAG::Kelvo
