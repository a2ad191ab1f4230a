/*
 * Stores an affine form and turns it back into an interval. A form is sized first, which also
 * binds the context; seeding, constants and intervals then fill the coefficients up to the current
 * count. The context supplies the radii that range needs and decides whether the enclosure is
 * maintained.
 */
#include "kelvomod/derivatives/AffineFormValue.h"

#include "kelvomod/derivatives/SizedEntries.h"
#include "kelvomod/runtime/PayloadCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {

bool AffineFormValue::resize(std::int32_t n, Context* c) {
  context = c;
  // Slot 0 is unused, so n = 3 asks for 4 entries; a negative n counts as 0.
  if (!growEntryArrays(c, static_cast<std::size_t>(std::max(n, 0)) + 1, coefficients)) {
    count = 0;
    return false;
  }
  count = std::max(n, 0);
  return true;
}

void AffineFormValue::release() {
  coefficients = {};
  count = 0;
}

// If sizing fails, count is 0 and the old centre and error remain.
void AffineFormValue::assign(const AffineFormValue& source) {
  if (&source == this || !resize(source.count, source.context)) return;
  centre = source.centre;
  error = source.error;
  if (count > 0) std::copy_n(source.coefficients.begin() + 1, count, coefficients.begin() + 1);
  if (source.context && source.context->affineEnclosure) enclosure.assign(source.enclosure);
}

void AffineFormValue::seedVariable(std::int32_t v, const Interval& x) {
  centre = x.midpoint();
  error = 0;
  for (std::int32_t i = 1; i <= count; ++i)
    coefficients[static_cast<std::size_t>(i)] = i == v ? 1.0 : 0.0;
  enclosure.assign(x);
}

void AffineFormValue::setConstant(double c) {
  if (tracksEnclosure()) enclosure.assign(Interval::fromScalar(c));
  centre = c;
  error = 0;
  if (count > 0) std::fill_n(coefficients.begin() + 1, count, 0.0);
}

void AffineFormValue::fromInterval(const Interval& w) {
  if (tracksEnclosure()) enclosure.assign(w);
  centre = (w.lo + w.hi) * 0.5;
  // The whole width goes into the error, so no link to a variable is kept: [2, 6] becomes 4 ± 2.
  error = (w.hi - w.lo) * 0.5;
  if (count > 0) std::fill_n(coefficients.begin() + 1, count, 0.0);
}

// With centre 10, error 1, coefficient -2 and radius 3, [9, 11] plus [-6, 6] gives [3, 17], before
// outward rounding. An enclosure of [4, 20] narrows that to [4, 17].
Interval AffineFormValue::range(bool narrow) const {
  Interval r(centre - error, centre + error);
  for (std::int32_t i = 1; i <= count; ++i) {
    const double ri = radius(i);
    r = Interval::add(
        r, Interval::scalarMul(coefficients[static_cast<std::size_t>(i)], Interval(-ri, ri)));
  }
  if (!narrow || !tracksEnclosure()) return r;
  return {r.lo > enclosure.lo ? r.lo : enclosure.lo, r.hi < enclosure.hi ? r.hi : enclosure.hi};
}

bool AffineFormValue::tracksEnclosure() const { return context && context->affineEnclosure; }

double AffineFormValue::radius(std::int32_t i) const {
  if (!context || i < 0 || static_cast<std::size_t>(i) >= context->affineRadius.size())
    return std::numeric_limits<double>::quiet_NaN();
  return context->affineRadius[static_cast<std::size_t>(i)];
}

void AffineFormValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::affineForm, target);
}

}  // namespace kelvo
