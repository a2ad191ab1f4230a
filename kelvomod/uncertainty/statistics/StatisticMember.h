#pragma once
// What one simulation statistics function adds to their common frame: the
// statistic it asks for, how it reads and checks its parameters, which
// analysis helper answers in the structure-analysis modes, and what a
// statistic that is not finite gives.

#include <cstdint>
#include <limits>

#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"
#include "kelvomod/runtime/ErrorValueCode.h"

namespace kelvo {

class Value;

// The parameters x, a and b of a statistic (0 for those it does not take).
struct StatisticParameters {
  double x = 0;
  double a = 0;
  double b = 0;
};

// The outcome of a parameter check: accepted, an error argument passed on,
// or the error value that refuses the parameters.
struct ParameterVerdict {
  const Value* passedOn = nullptr;
  ErrorValueCode refusal = 0;  // 0: none

  bool accepted() const { return !passedOn && refusal == 0; }
  static ParameterVerdict pass(const Value& error) { return {&error, 0}; }
  static ParameterVerdict refuse(ErrorValueCode code) { return {nullptr, code}; }
};

struct StatisticMember {
  // The structure-analysis helper of modes 19 and 20 without trials.
  enum class Analysis {
    arguments,  // every argument, non-smooth
    nonSmooth,  // the output, non-smooth
    smooth,     // the output, smooth but not linear
    linear,     // the output carried as it is (the mean)
  };
  // Reads the parameters args[1 .. argc - 1].
  using ReadFn = ParameterVerdict (*)(std::int32_t argc, const Value* args,
                                      StatisticParameters& out);

  const wchar_t* name = L"";  // the diagnostic name
  TrialStatistic statistic = 0;
  Analysis analysis = Analysis::arguments;
  ReadFn read = nullptr;  // null: no parameters
  // The result in the analysis modes when the statistic is not finite
  // (NaN: none); outside them, or without one, notFinite.
  double substitute = std::numeric_limits<double>::quiet_NaN();
  ErrorValueCode notFinite = errorvalue::num;
  // In gradient evaluation the output itself is the answer.
  bool outputInGradientMode = false;
};

}  // namespace kelvo
