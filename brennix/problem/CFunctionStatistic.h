#pragma once
// A statistic of an element's trials asked for by its text, as a model asks
// for the results of its entries: a result name ("mean", "stdev",
// "expGain", "theoMean", …, any letter case, the short names included) or a
// call ("percentile(0.9)", "meanci(0.95)", "sigmacpk(90, 110)",
// "theoxtop(100)", "correlation(demand, price)"), optionally followed by
// "[s]" to restrict it to simulation s (1-based).
//
// Each is what the interpreter's statistics function of that name
// (QorPercentile, QorMeanCI, QorSigmaCPK, QorTheoXtoP, QorCorrelation, …)
// gives for the output, its arguments after the output in the call's
// order: the trial statistics over the trials that gave a number (the
// numeric toolkit's trialStatistic, as the functions compute it), the
// theoretical ones from the distribution an uncertain variable draws from,
// the correlations over the trials of the two elements a call names (or of
// the element and the one it names), "count(…)" the number of trials, and NaN
// where the function's answer is an error value ("converged", a
// theoretical statistic of a function, too few trials).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::DAG {

class CDAGElement;

class CFunctionStatistic {
 public:
  // Reads the text. A text that is no statistic (another result, such as
  // "finalValue") leaves the statistic unknown, whose result is null; a
  // call of no statistic, with other arguments than its function takes
  // (their number, a text for a number, a level outside the range the
  // function checks, such as percentile(90)), with a restriction that names
  // no simulation, and a frequency table (counts, not one value) throw
  // CSolverException naming the text.
  void Parse(const std::wstring& text);
  // The simulation the statistic is restricted to (0-based), -1 for none.
  std::int32_t get_SimOptIndex() const { return simulation_; }
  // Computes the statistic of each cell of the element, over the trials of
  // the simulation the text restricts it to, else of the problem's current
  // one. A correlation naming no uncertain element of the run throws
  // CSolverException.
  void Calculate(const CDAGElement& element);
  // One value per cell; null for an unknown statistic or before Calculate.
  const std::vector<double>* get_Result() const { return result_ ? &*result_ : nullptr; }

  // A statistic's name and how it is computed (the table of the .cpp).
  struct Word;

 private:
  const Word* word_ = nullptr;
  std::wstring text_;
  std::vector<std::wstring> arguments_;
  std::int32_t simulation_ = -1;
  std::optional<std::vector<double>> result_;
};

}  // namespace Corvane::DAG
