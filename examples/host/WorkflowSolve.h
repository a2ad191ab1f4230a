#pragma once
// `kelvo solve` and `kelvo diagnose` through the workflow modeler (of
// workflows, models without stages, workbooks and linear programs), and
// `kelvo result`, which looks one stored result up.

#include "examples/host/SolveOptions.h"

#include <ostream>
#include <string>

namespace kelvo::host {

// True when the text's flow header names a flow, or breaks off after a
// header pair (a workflow text with a fault the reader reports).
bool isWorkflowText(const std::wstring& text);

// True when the file at path is a workbook model: it starts with "PK" (a
// zip archive) or its name ends in ".xlsx".
bool isWorkbookFile(const std::string& path);

// True for a workbook and for a linear program (a file whose name ends in
// ".lp" or ".mps"): such a file goes through the workflow modeler's
// workbook drivers (solveExcelOrLPMPS and diagnoseExcelOrLPMPS, the item
// that of --stage).
bool usesWorkbookDrivers(const std::string& path);

// True when the model text (no workflow) is one optimization, simulation,
// calculation or decision model, which the workflow modeler solves; false
// for a data-science model and for a text the modeler cannot read.
bool isStandaloneEngineModel(const std::string& path);

// Solves the workflow (the stage of --stage with its parents, else every
// stage), the model without stages, the workbook or the linear program,
// and prints the final result document. Exit status 0 when its "code" is
// 0, else 1; an exception leaving the run prints "error: MESSAGE" to err,
// status 1.
int solveWorkflowFile(const SolveOptions& options, std::ostream& out, std::ostream& err);

// Diagnoses the model (the stage of --stage; a model with one stage or
// none needs no --stage) and prints the written report, with long labels
// when verbose is set. Exit status 0 when its "status" has "success" true,
// else 1; failures as for solveWorkflowFile (a model file that
// refusedModelFile refuses: status 1).
int diagnoseWorkflowFile(const SolveOptions& options, bool verbose, std::ostream& out,
                         std::ostream& err);

// Prints the result stored under name in the result database or document
// at path as JSON ("null" when there is none); status 0, or 1 with
// "error: MESSAGE" when the lookup fails.
int printStoredResult(const std::string& path, const std::string& name, std::ostream& out,
                      std::ostream& err);

}  // namespace kelvo::host
