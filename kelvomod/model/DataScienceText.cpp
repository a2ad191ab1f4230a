/*
 * Searches for five words in two spellings each as plain substrings, so a match inside a longer
 * word or a quoted value counts too, while other capitalizations do not.
 */
#include "kelvomod/model/DataScienceText.h"

#include <algorithm>
#include <iterator>

namespace kelvo {

bool holdsDataScienceWord(std::string_view modelText) {
  static constexpr const char* kWords[] = {
      "datasets",  "Datasets",    "actions",     "Actions",     "estimator",
      "Estimator", "transformer", "Transformer", "fittedModel", "FittedModel"};
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](const char* w) { return modelText.find(w) != std::string_view::npos; });
}

}  // namespace kelvo
