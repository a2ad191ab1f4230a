#pragma once
// The settings and status kinds of the modeling API.

namespace Vexaro::Kelvo {

// 1: the text given to a run is a model file path; any other value: the
// text is the model itself.
enum ModelSourceType : int { ModelFile = 1, ModelText = 2 };

enum StatusCodeType : int {
  StatusSuccess = 0,      // no failure
  StatusTerminated = 1,   // stopped on request
  StatusException = -1,   // an engine, data-library or standard exception
  StatusJsonError = -2,   // a JSON error
  StatusParseError = -3,  // the model text could not be read
  StatusUnknown = -4,     // any other failure
  StatusDiagnosed = 100   // in diagnosis documents only, never stored
};

// 2: result documents carry a "results" member; any other value: none.
enum ResponseFormatType : int { ResponseWithoutResults = 1, ResponseWithResults = 2 };

// 1: evaluation records are not marked for the result database; any other
// value: those of a stage that is not terminal are.
enum DataStorageType : int { StorageNone = 1, StorageDatabase = 2 };

// The two kinds of run: solve (solve, solveToString) and diagnose.
enum class RunMode : int { Solve = 0, Diagnose = 1 };

}  // namespace Vexaro::Kelvo
