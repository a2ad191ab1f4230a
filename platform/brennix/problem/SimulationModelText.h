#pragma once
// The simulation model text (format 8242): a relaxed-JSON object with the
// sections "data", "formulas", "uncertainVariables" and "uncertainFunctions"
// of named entries (each with a "formula" text or a "value"), and
// "engineSettings" with the simulation settings. Header keys ("modelType",
// which must be "simulation", "modelName", "modelDescription", "comment")
// are checked and otherwise left alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
class Context;
}

namespace Corvane::DAG {

enum class SimulationSection { data, formulas, uncertainVariables, uncertainFunctions };

// A scalar "value" of an entry.
struct EntryScalar {
  enum class Kind { number, text, boolean } kind = Kind::number;
  double number = 0;
  std::wstring text;
};

struct SimulationEntryText {
  SimulationSection section = SimulationSection::data;
  std::wstring name;
  std::optional<std::wstring> formula;
  std::optional<EntryScalar> value;
  std::int32_t line = 0;
};

// The members of "engineSettings"; each as given, checked by the driver.
struct SimulationSettings {
  double trials = 1000;
  double seed = 0;
  double simulations = 1;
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
                             SimulationModelText& model);

}  // namespace Corvane::DAG
