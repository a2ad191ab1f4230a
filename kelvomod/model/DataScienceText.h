#pragma once
// Whether a model text is a data-science model: it names a section that
// only data-science models have (datasets, actions, estimator, transformer,
// fittedModel, written with a small or a capital first letter). Hosts use it
// to tell such a text from one of another model kind before reading either.

#include <string_view>

namespace kelvo {

bool holdsDataScienceWord(std::string_view modelText);

}  // namespace kelvo
