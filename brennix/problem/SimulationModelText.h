#pragma once
// The simulation model text (format 8242): a relaxed-JSON object with the
// sections "data", "formulas", "uncertainVariables" and "uncertainFunctions"
// of entries (each with a "formula" text or a "value": a scalar, a list of
// cells, which is one row, or a list of rows of cells of equal length, and
// the results asked of it: keys with the value []), and "engineSettings"
// with the simulation settings. A section is an object of named entries, a
// flat object that is one entry named by its "name", or an array of
// entries named by their "name". Header keys ("modelType", which must be
// "simulation", "modelName", "modelDescription", "comment") are checked and
// otherwise left alone; the other sections of a workflow stage are skipped.
//
// The optimization model text (format 4146) has "data" and "formulas" as
// above, "variables" (a "value" and optional "lower", "upper" and "type"
// "integer" or "binary"), "constraints" (a "formula" and optional "lower"
// and "upper") and "objective" of one entry (a "formula" and "sense" "min"
// or "max"; a flat one without "name" is named "objective"), and
// "engineSettings" of which "optimizations" (the number of optimizations of
// the model) is read; the other sections of a workflow stage are skipped.
// The calculation model text has "data" and "formulas" only ("modelType"
// "calculation" or "decision"), skipping the same sections, and
// "engineSettings" of which "calculations" is read. Each text may be a
// stage: a name, ":" and the model object.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
class Context;
}

namespace Corvane::DAG {

enum class SimulationSection : std::uint8_t {
  data,
  formulas,
  uncertainVariables,
  uncertainFunctions,
  variables,
  constraints,
  objective,
};

enum class ModelTextKind { simulation, optimization, calculation };

// A scalar "value" of an entry, or one cell of a list value (only a cell
// may be empty: null).
struct EntryScalar {
  enum class Kind { number, text, boolean, empty } kind = Kind::number;
  double number = 0;
  std::wstring text;
};

// A list "value" of an entry: rows x columns cells in row order; a flat
// list is one row.
struct EntryMatrix {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<EntryScalar> cells;
};

struct SimulationEntryText {
  SimulationSection section = SimulationSection::data;
  std::wstring name;
  std::optional<std::wstring> formula;
  std::optional<EntryScalar> value;
  std::optional<EntryMatrix> matrix;  // a list value
  // Variables and constraints: the bounds; variables: "integer", "binary"
  // or empty; the objective: "min" or "max".
  std::optional<double> lower;
  std::optional<double> upper;
  std::wstring type;
  std::wstring sense;
  // The results asked of the entry (keys with the value []), in text
  // order, common aliases resolved ("average" and "expectation" are
  // "mean", "stdev" is "stddev", …).
  std::vector<std::wstring> results;
  std::int32_t line = 0;
};

// The members of "engineSettings"; each as given, checked by the driver.
struct SimulationSettings {
  double trials = 1000;
  double seed = 0;
  double simulations = 1;
  double optimizations = 1;  // of an optimization model
  double calculations = 1;   // of a calculation model
  double randomGenerator = 1;  // a GeneratorKind
  double samplingMethod =
      1;  // 0 custom (as Monte Carlo), 1 Monte Carlo, 2 Latin hypercube, 3 Sobol
};

struct SimulationModelText {
  std::vector<SimulationEntryText> entries;  // in text order
  SimulationSettings settings;
};

// Reads the text into model; false after the first error, which is recorded
// in the context with its model-text line.
bool readSimulationModelText(kelvo::Context& context, const std::wstring& text,
                             SimulationModelText& model,
                             ModelTextKind kind = ModelTextKind::simulation);

}  // namespace Corvane::DAG
