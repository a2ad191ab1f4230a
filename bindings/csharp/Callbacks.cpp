/*
 * Keeps the function pointers registered from the C# side in one file-local record and makes the
 * two reports through it. Each registration overwrites its earlier pointers, and a null pointer
 * turns the matching report into a no-op. Only the null-argument and general exception callbacks
 * are called here; the others are just stored.
 */
#include "bindings/csharp/Callbacks.h"

#include <array>

namespace VexaroCs {

namespace {

// Every pointer starts as null, which is what lets a report made before registration do nothing.
struct RegisteredCallbacks {
  std::array<StoredCallback, 11> exceptionTable{};
  StoredCallback argument = nullptr;
  ArgumentNullCallback argumentNull = nullptr;
  StoredCallback argumentOutOfRange = nullptr;
  StoredCallback string = nullptr;
  StoredCallback wideString = nullptr;
  ExceptionCallback exception = nullptr;
};

RegisteredCallbacks registered;

}  // namespace

void reportArgumentNull(const char* message) noexcept {
  // Read once: the callback may register another one while it runs.
  const ArgumentNullCallback callback = registered.argumentNull;
  if (callback != nullptr) callback(message, nullptr);
}

// Works on a local copy for the same reason as reportArgumentNull: the tested pointer is the one
// called, even if the callback registers another.
void reportException(const char* message) noexcept {
  const ExceptionCallback callback = registered.exception;
  if (callback != nullptr) callback(message);
}

}  // namespace VexaroCs

using VexaroCs::registered;

void SWIGRegisterExceptionCallbacks_VexaroCSWrapper(
    VexaroCs::StoredCallback application, VexaroCs::StoredCallback arithmetic,
    VexaroCs::StoredCallback divideByZero, VexaroCs::StoredCallback indexOutOfRange,
    VexaroCs::StoredCallback invalidCast, VexaroCs::StoredCallback invalidOperation,
    VexaroCs::StoredCallback io, VexaroCs::StoredCallback nullReference,
    VexaroCs::StoredCallback outOfMemory, VexaroCs::StoredCallback overflow,
    VexaroCs::StoredCallback system) {
  // Replaces all eleven entries at once, in parameter order; a shorter list would still compile
  // and leave the last entries null.
  registered.exceptionTable = {application, arithmetic,       divideByZero, indexOutOfRange,
                               invalidCast, invalidOperation, io,           nullReference,
                               outOfMemory, overflow,         system};
}

void SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(
    VexaroCs::StoredCallback argument, VexaroCs::ArgumentNullCallback argumentNull,
    VexaroCs::StoredCallback argumentOutOfRange) {
  registered.argument = argument;
  registered.argumentNull = argumentNull;
  registered.argumentOutOfRange = argumentOutOfRange;
}

void SWIGRegisterStringCallback_VexaroCSWrapper(VexaroCs::StoredCallback callback) {
  registered.string = callback;
}

void SWIGRegisterWStringCallback_VexaroCSWrapper(VexaroCs::StoredCallback callback) {
  registered.wideString = callback;
}

void VexaroExceptionRegisterCallback(VexaroCs::ExceptionCallback callback) {
  registered.exception = callback;
}
