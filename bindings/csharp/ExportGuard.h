#pragma once
// The steps every export runs around its wrapped call: the null checks of
// the object and the arguments, and the handler that turns every exception
// into an ExceptionCallback report, so that none unwinds into the caller.

#include "bindings/csharp/Callbacks.h"

#include <exception>
#include <type_traits>

namespace VexaroCs {

// The report of an exception of a type not derived from std::exception.
inline constexpr const char* kUnknownExceptionText = "Unknown exception";

// True, after reporting text through ExceptionCallback, when self is null.
inline bool isNullObject(const void* self, const char* text) noexcept {
  if (self != nullptr) return false;
  reportException(text);
  return true;
}

// True, after reporting text through ArgumentNullCallback, when argument is null.
inline bool isNullArgument(const void* argument, const char* text) noexcept {
  if (argument != nullptr) return false;
  reportArgumentNull(text);
  return true;
}

// call(), or empty after reporting the exception that it threw.
template <typename R, typename F>
R guarded(R empty, F&& call) noexcept {
  try {
    return call();
  } catch (const std::exception& e) {
    reportException(e.what());
  } catch (...) {
    reportException(kUnknownExceptionText);
  }
  return empty;
}

// Runs call(); false after reporting the exception that it threw.
template <typename F>
bool guardedRun(F&& call) noexcept {
  return guarded(false, [&] {
    call();
    return true;
  });
}

// The address of a referenced result, handed out as a borrowed pointer.
template <typename T>
T* borrowed(const T& result) noexcept {
  return const_cast<T*>(&result);
}

// A new heap object copied from a by-value result; null after reporting a
// failure of the copy (memory exhaustion).
template <typename T>
T* heapCopy(const T& result) noexcept {
  return guarded<T*>(nullptr, [&] { return new T(result); });
}

}  // namespace VexaroCs
