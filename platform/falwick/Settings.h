#pragma once
// Time settings of the database read from the environment when they are
// needed (Vexaro::positiveSetting for the others).

#include "platform/pellum/EnvironmentSetting.h"

#include <cstdint>

namespace Falwick {

// A number of seconds, at most a day.
std::int64_t secondsSetting(const char* name, std::int64_t fallback);

}  // namespace Falwick
