// The ISO temporal texts belong to the date functions, which are not built
// yet: until then every call fails and leaves the output untouched, so that
// no caller takes an empty text for a written one.
#include "kelvomod/functions/date/IsoTemporalText.h"

namespace kelvo {

bool formatIsoDate(double /*serial*/, std::wstring& /*out*/) { return false; }

bool formatIsoTime(double /*dayFraction*/, std::wstring& /*out*/) { return false; }

bool formatIsoDateTime(double /*serial*/, std::wstring& /*out*/) { return false; }

bool formatIsoDuration(bool /*yearsMonths*/, double /*duration*/, std::wstring& /*out*/) {
  return false;
}

}  // namespace kelvo
