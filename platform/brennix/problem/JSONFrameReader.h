#pragma once
// Reads one named table of a result document into an engine frame.

#include "platform/brennix/solvers/CMemoryDataFrame.h"

#include <string>

namespace Corvane::Reader::JSON {

// The table of that name in the document at path, as a frame of that name.
// Not provided by this engine: throws CSolverException (not supported).
Data::CMemoryDataFrame fromFile(const std::wstring& path, const std::wstring& name, bool flattened);

}  // namespace Corvane::Reader::JSON
