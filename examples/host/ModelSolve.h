#pragma once
// `kelvo solve`: a model file of any form solved, its result document
// printed on one line.

#include "examples/host/SolveOptions.h"

#include <ostream>
#include <string>

namespace kelvo::host {

// The printer of every result document: the document's UTF-8 text on one
// line.
void printDocument(const std::string& document, std::ostream& out);

// True, with its status document printed to out, when the model file is
// there but cannot be read: no regular file (a FIFO, a device, a folder:
// refused at once, without waiting on it) or one it may not read. A model
// that is not there is left to the reader of its kind to tell.
bool refusedModelFile(const std::string& modelPath, std::ostream& out);

// `kelvo solve`: a workflow, a model without stages of the optimization
// engine (optimization, simulation, calculation, decision), a workbook
// and a linear program go to the workflow modeler; a data-science model to
// solveModelFile, which takes --data, --out and --quiet only (another
// option: usage status 2). A model file refusedModelFile refuses: status 1.
int solveModel(const SolveOptions& options, std::ostream& out, std::ostream& err);

// The engine's document of a failed run as the host prints it: the status
// "id" is the file's stem (also for a model that could not be read, whose
// engine document carries a run id), with "line" added when the message
// locates the fault ("Location: LineN; ..."). Key order is kept.
std::string withFileStatus(const std::string& document, const std::string& modelPath);

// Solves the model file with the data folder dataDirectory (null: the
// model's own folder) and the file's stem as the resource id; prints the
// document to out, after the engine has written it to resultFile when one
// is given (aside, then moved into place when the run is over: a stopped
// run leaves the earlier file, see RunFiles); a result file that cannot be
// written is a failure. Exit status 0 when the document reports success,
// else 1; an exception leaving the run prints its status document
// (FailureDocument) to out, status 1. Progress goes to a progress line on err unless quiet.
int solveModelFile(const char* modelPath, const char* dataDirectory, std::ostream& out,
                   std::ostream& err, bool quiet = true, const char* resultFile = nullptr);

}  // namespace kelvo::host
