/*
 * Keeps metalog coefficients in an owned array counted from 1, and supplies the number texts and
 * support limits that the metalog classes share.
 */
#include "kelvomod/distributions/families/MetalogTerms.h"

#include <cmath>
#include <new>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/runtime/NumberText.h"

namespace kelvo {

void MetalogTerms::assign(std::int32_t k, const double* list) {
  // Clearing first means a refused list or a failed allocation leaves no terms behind. The list
  // must not point into this object's own array, which is released here before the copy.
  coefficients.reset();
  count = 0;
  if (k <= 1 || k > kMetalogMaxTerms || !list) return;
  if (!resize(k)) throw std::bad_alloc();
  for (std::int32_t j = 1; j <= k; ++j) coefficients[j] = list[j - 1];
}

bool MetalogTerms::resize(std::int32_t k) {
  // The new array is obtained before the old one is given up, so a failure loses nothing.
  ZeroedDoubles fresh = zeroedEntries(k);
  if (!fresh) return false;
  coefficients = std::move(fresh);
  count = k;
  return true;
}

std::wstring MetalogTerms::braced() const {
  std::wstring text = L"{";
  for (std::int32_t j = 1; j <= count; ++j)
    text += (j > 1 ? L", " : L"") + metalogNumberText(coefficients[j]);
  return text + L"}";
}

std::wstring metalogNumberText(double x) {
  std::wstring text;
  numberToShortText(x, text);
  return text;
}

std::wstring metalogBoundText(double bound) {
  return std::isfinite(bound) ? metalogNumberText(bound) : std::wstring();
}

void setMetalogSupport(CDist& dist, double lower, double upper) {
  // NaN is not finite either, so it opens the end just as an infinity does.
  dist.supportLower = std::isfinite(lower) ? lower : -CDist::kInf;
  dist.supportUpper = std::isfinite(upper) ? upper : CDist::kInf;
}

}  // namespace kelvo
