/*
 * Fails each call at once, before looking at the path, the table name or the flag.
 */
#include "platform/brennix/problem/JSONFrameReader.h"

#include "platform/brennix/solvers/NotSupported.h"

namespace Corvane::Reader::JSON {

Data::CMemoryDataFrame fromFile(const std::wstring&, const std::wstring&, bool) {
  throwNotSupported(L"Reading a table of a result document");
}

}  // namespace Corvane::Reader::JSON
