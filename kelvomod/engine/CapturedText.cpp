/*
 * Finds where the JSON starts in a captured text and parses JSON text. The three cut functions
 * share one helper and differ only in the brackets they accept; parsing is a separate step for the
 * caller.
 */
#include "kelvomod/engine/CapturedText.h"

#include "kelvomod/runtime/Utf8Text.h"

#include <stdexcept>

namespace Vexaro::Kelvo {
namespace {

std::wstring cutFromFirstOf(const std::wstring& captured, const wchar_t* openers) {
  // The array cut also gives an object here, not "[]".
  if (captured.empty()) return L"{}";
  const std::size_t position = captured.find_first_of(openers);
  // Only the front is cut; whatever follows the JSON stays in the result.
  if (position != std::wstring::npos) return captured.substr(position);
  throw std::out_of_range("invalid string position: no JSON in '" + kelvo::toUtf8(captured) + "'");
}

}  // namespace

std::wstring cutJsonText(const std::wstring& captured) { return cutFromFirstOf(captured, L"{["); }
std::wstring cutJsonArrayText(const std::wstring& captured) {
  return cutFromFirstOf(captured, L"[");
}
std::wstring cutJsonObjectText(const std::wstring& captured) {
  return cutFromFirstOf(captured, L"{");
}

web::json::value parseJsonText(const std::wstring& text) {
  return web::json::value::parse(kelvo::toUtf8(text));
}

}  // namespace Vexaro::Kelvo
