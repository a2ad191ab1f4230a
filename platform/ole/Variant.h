#pragma once
// A tagged cell value in the form the cell-text conversions work with: a
// text is put into a variant, the variant is changed to a number, a date or a
// boolean, and the variant is cleared again. The variant owns its text.

#include "platform/ole/ConversionStatus.h"
#include "platform/ole/Locale.h"

#include <string>

namespace platform::ole {

enum VarType {
  VT_EMPTY,
  VT_BSTR,  // text
  VT_R8,    // double
  VT_DATE,  // date serial: days since 1899-12-30, time of day as the fraction
  VT_BOOL,
};

struct Variant {
  VarType type = VT_EMPTY;
  std::wstring text;    // VT_BSTR
  double number = 0;    // VT_R8 and VT_DATE
  bool boolean = false; // VT_BOOL
};

// A text owned by a variant; a null text gives the empty text.
std::wstring SysAllocString(const wchar_t* text);

// Empties the variant and releases its text.
void VariantClear(Variant& variant);

// Converts source to the given type into dest (which may be source itself),
// reading texts by the user's default locale. Offered: a text to VT_R8,
// VT_DATE or VT_BOOL, and any type to itself. dest is unchanged unless the
// result is Ok.
ConversionStatus VariantChangeType(Variant& dest, const Variant& source, VarType type);

// The same with the given locale.
ConversionStatus VariantChangeType(Variant& dest, const Variant& source, VarType type,
                                   const Locale& locale);

}  // namespace platform::ole
