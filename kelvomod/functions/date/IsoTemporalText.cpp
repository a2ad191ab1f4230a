// The ISO temporal texts belong to the date functions, which are not built
// yet: until then every call fails and leaves the output untouched, so that
// no caller takes an empty text for a written one, and every text reads as
// not valid (NaN).
#include "kelvomod/functions/date/IsoTemporalText.h"

#include <limits>

namespace kelvo {

bool formatIsoDate(double /*serial*/, std::wstring& /*out*/) { return false; }

bool formatIsoTime(double /*dayFraction*/, std::wstring& /*out*/) { return false; }

bool formatIsoDateTime(double /*serial*/, std::wstring& /*out*/) { return false; }

bool formatIsoDuration(bool /*yearsMonths*/, double /*duration*/, std::wstring& /*out*/) {
  return false;
}

double parseIsoDate(std::wstring_view /*text*/) { return std::numeric_limits<double>::quiet_NaN(); }

double parseIsoDateTime(std::wstring_view /*text*/) {
  return std::numeric_limits<double>::quiet_NaN();
}

double parseIsoTime(std::wstring_view /*text*/) { return std::numeric_limits<double>::quiet_NaN(); }

double parseIsoDuration(std::wstring_view /*text*/, bool& /*yearsMonths*/) {
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kelvo
