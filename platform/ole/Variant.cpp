/*
 * Changes a text variant by handing its text to the number, date or boolean parser that the
 * requested type selects; the first two also take the locale. A request for the type already held
 * is a plain copy, and other pairs are refused.
 */
#include "platform/ole/Variant.h"

#include "platform/ole/BooleanText.h"
#include "platform/ole/DateText.h"
#include "platform/ole/NumberText.h"

namespace platform::ole {

std::wstring SysAllocString(const wchar_t* text) {
  return text ? std::wstring(text) : std::wstring();
}

void VariantClear(Variant& variant) { variant = Variant(); }

ConversionStatus VariantChangeType(Variant& dest, const Variant& source, VarType type) {
  return VariantChangeType(dest, source, type, userDefaultLocale());
}

ConversionStatus VariantChangeType(Variant& dest, const Variant& source, VarType type,
                                   const Locale& locale) {
  if (source.type == type) {
    dest = source;
    return ConversionStatus::Ok;
  }
  if (source.type != VT_BSTR) return ConversionStatus::BadVarType;
  // Built apart from dest, because dest may be source itself: the text must stay readable during
  // parsing and survive a failure.
  Variant result;
  result.type = type;
  ConversionStatus status = ConversionStatus::BadVarType;
  switch (type) {
    case VT_R8: status = parseNumberText(source.text, locale, result.number); break;
    case VT_DATE: status = parseDateText(source.text, locale, result.number); break;
    case VT_BOOL: status = parseBooleanText(source.text, result.boolean); break;
    default: break;
  }
  if (status == ConversionStatus::Ok) dest = result;
  return status;
}

}  // namespace platform::ole
