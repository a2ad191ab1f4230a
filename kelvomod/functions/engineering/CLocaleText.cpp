/*
 * Formats by switching the calling thread to the C locale for one call, and parses by passing that
 * same locale object directly, so other threads keep their own locale.
 */
#include "kelvomod/functions/engineering/CLocaleText.h"

#include <locale.h>

#include <clocale>
#include <cwchar>

namespace kelvo {
namespace {

constexpr std::size_t kStepCapacity = 64;

locale_t cLocale() {
  // Created once on first use, then shared by every call and never freed.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Switches the calling thread to the C locale while it lives.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(cLocale())) {}
  // Restores the thread's earlier locale on every way out, exceptions included.
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

template <class... Numbers>
std::wstring formatStep(const wchar_t* format, Numbers... numbers) {
  CLocaleScope scope;
  wchar_t buffer[kStepCapacity];
  // Negative when the text and its terminator do not fit the buffer; the caller then gets an empty
  // string.
  const int written = std::swprintf(buffer, kStepCapacity, format, numbers...);
  return written < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(written));
}

}  // namespace

std::wstring formatInCLocale(const wchar_t* format, double a) { return formatStep(format, a); }

std::wstring formatInCLocale(const wchar_t* format, double a, double b) {
  return formatStep(format, a, b);
}

double readNumberInCLocale(const wchar_t* text, const wchar_t** end) {
  wchar_t* stop = nullptr;
  const double x = wcstod_l(text, &stop, cLocale());
  *end = stop;
  return x;
}

}  // namespace kelvo
