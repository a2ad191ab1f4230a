/*
 * Copies a descriptor's texts and per-parameter fields into the caller's outputs; each
 * per-parameter writer hands writeEach a small function that picks the field.
 */
#include "kelvomod/distributions/base/DistDescriptor.h"

#include <cstddef>

namespace kelvo {

namespace {

// Writes one field of every parameter into out[0..count-1].
template <typename T, typename Field>
void writeEach(const DistDescriptor& d, T* out, Field field) {
  if (!out) return;
  // The caller must provide room for d.params.size() elements, as no length is passed; an empty
  // list leaves out untouched.
  for (std::size_t i = 0; i < d.params.size(); ++i) out[i] = field(d.params[i]);
}

}  // namespace

void writeText(const wchar_t* text, std::wstring* out) {
  // The text must not be null: assigning a null pointer to a std::wstring is undefined.
  if (out) *out = text;
}

void writeParamCodes(const DistDescriptor& d, ParamCode* out) {
  writeEach(d, out, [](const ParamDescriptor& p) { return p.code; });
}

void writeParamNames(const DistDescriptor& d, std::wstring* out) {
  writeEach(d, out, [](const ParamDescriptor& p) { return std::wstring(p.name); });
}

void writeParamSymbols(const DistDescriptor& d, std::wstring* out) {
  writeEach(d, out, [](const ParamDescriptor& p) { return std::wstring(p.symbol); });
}

void writeParamLeast(const DistDescriptor& d, double* out) {
  writeEach(d, out, [](const ParamDescriptor& p) { return p.least; });
}

void writeParamGreatest(const DistDescriptor& d, double* out) {
  writeEach(d, out, [](const ParamDescriptor& p) { return p.greatest; });
}

}  // namespace kelvo
