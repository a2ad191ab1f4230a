#include "kelvomod/derivatives/AffineFormValue.h"

#include "kelvomod/derivatives/SizedEntries.h"
#include "kelvomod/runtime/PayloadCopy.h"

#include <algorithm>

namespace kelvo {

bool AffineFormValue::resize(std::int32_t n, Context* c) {
  context = c;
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

void AffineFormValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::affineForm, target);
}

}  // namespace kelvo
