#pragma once
// The function codes that head a property argument: the one-row array
// (one column for a sample) that a property function returns and that a
// distribution function reads among its arguments.

#include <cstdint>

namespace kelvo::property_code {

inline constexpr std::int32_t collect = 1351;
inline constexpr std::int32_t corrMatrix = 1352;
inline constexpr std::int32_t corrDepen = 1353;
inline constexpr std::int32_t corrIndep = 1355;
inline constexpr std::int32_t lock = 1356;
inline constexpr std::int32_t name = 1357;
inline constexpr std::int32_t shift = 1358;
inline constexpr std::int32_t truncate = 1359;
inline constexpr std::int32_t baseCase = 1365;
inline constexpr std::int32_t seed = 1366;
inline constexpr std::int32_t censor = 1368;
inline constexpr std::int32_t compound = 9380;
inline constexpr std::int32_t copula = 9381;
inline constexpr std::int32_t copulaGauss = 9382;
inline constexpr std::int32_t copulaStudent = 9383;
inline constexpr std::int32_t truncateP = 9451;
inline constexpr std::int32_t category = 9452;
inline constexpr std::int32_t units = 9453;
inline constexpr std::int32_t staticValue = 9454;
inline constexpr std::int32_t sample = 9456;
inline constexpr std::int32_t sixSigma = 9457;
inline constexpr std::int32_t convergence = 9458;
inline constexpr std::int32_t fitInfo = 9459;
inline constexpr std::int32_t isDate = 9460;
inline constexpr std::int32_t isDiscrete = 9461;
inline constexpr std::int32_t library = 9462;

}  // namespace kelvo::property_code
