#pragma once
// A JSON document written to a file as it is written, through a buffer of
// its own, so that a large document is never held as one text.

#include <functional>
#include <string>

namespace DAG::Kelvo {

class JsonTextWriter;

// Replaces the file at path by what write writes (an empty path names no
// file: true). False when the file could not be written.
bool writeJsonFile(const std::wstring& path, const std::function<void(JsonTextWriter&)>& write);

}  // namespace DAG::Kelvo
