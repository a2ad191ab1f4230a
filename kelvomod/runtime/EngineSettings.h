#pragma once
// Engine and simulation settings of a run. The interpreter reads only the
// name of the selected engine (ACOS, ASIN, ATAN and POWER compare it).

#include <string>

namespace kelvo {

struct EngineSettings {
  std::wstring engineName;
};

}  // namespace kelvo
