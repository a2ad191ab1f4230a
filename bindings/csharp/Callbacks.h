#pragma once
// The callbacks that the C# proxy registers at load, the library's only
// state, and the two reports that the exports make through them. A report
// made before its callback is registered calls nothing. A callback may call
// exports again, registrations included.

#include "bindings/csharp/Export.h"

namespace VexaroCs {

using ArgumentNullCallback = void (*)(const char* message, const char* paramName);
using ExceptionCallback = void (*)(const char* message);
// The callbacks that are stored for the proxy and never called.
using StoredCallback = void (*)();

// ArgumentNullCallback(message, NULL).
void reportArgumentNull(const char* message) noexcept;
// ExceptionCallback(message).
void reportException(const char* message) noexcept;

}  // namespace VexaroCs

VEXARO_CS_EXPORT void SWIGRegisterExceptionCallbacks_VexaroCSWrapper(
    VexaroCs::StoredCallback application, VexaroCs::StoredCallback arithmetic,
    VexaroCs::StoredCallback divideByZero, VexaroCs::StoredCallback indexOutOfRange,
    VexaroCs::StoredCallback invalidCast, VexaroCs::StoredCallback invalidOperation,
    VexaroCs::StoredCallback io, VexaroCs::StoredCallback nullReference,
    VexaroCs::StoredCallback outOfMemory, VexaroCs::StoredCallback overflow,
    VexaroCs::StoredCallback system);
VEXARO_CS_EXPORT void SWIGRegisterExceptionArgumentCallbacks_VexaroCSWrapper(
    VexaroCs::StoredCallback argument, VexaroCs::ArgumentNullCallback argumentNull,
    VexaroCs::StoredCallback argumentOutOfRange);
VEXARO_CS_EXPORT void SWIGRegisterStringCallback_VexaroCSWrapper(VexaroCs::StoredCallback callback);
VEXARO_CS_EXPORT void SWIGRegisterWStringCallback_VexaroCSWrapper(
    VexaroCs::StoredCallback callback);
VEXARO_CS_EXPORT void VexaroExceptionRegisterCallback(VexaroCs::ExceptionCallback callback);
