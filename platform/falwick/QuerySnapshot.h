#pragma once
// Runs a query text and takes its whole result. The text is the name of an
// existing table or view, read whole, or else one statement that only
// reads.

#include "platform/falwick/ASQuery.h"
#include "platform/falwick/Connection.h"

#include <string>

namespace Falwick {

// Throws std::runtime_error (or the data library's exception) for a text
// that is no table and no single read-only statement, and for a failing
// query; StatementLeftRunning (StatementRun.h) when the connection must not
// be used again.
ASQuery snapshotQuery(const Connection& connection, const std::wstring& queryText);

}  // namespace Falwick
