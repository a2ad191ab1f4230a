#pragma once
// A thread-local storage slot: every thread sees its own integer in each
// allocated slot. Slots are process-wide indices, like the operating-system
// slots they stand in for; index 0 means "no slot".

#include <cstdint>

namespace platform::os {

using TlsIndex = std::uint32_t;

// Allocates a slot; returns 0 when none is left.
TlsIndex tlsAlloc();
// Frees a slot; the values the threads stored in it are forgotten.
void tlsFree(TlsIndex index);
// The calling thread's value in the slot (0 when it never stored one).
std::intptr_t tlsGetValue(TlsIndex index);
// Stores the calling thread's value in the slot; false for an unknown slot.
bool tlsSetValue(TlsIndex index, std::intptr_t value);

}  // namespace platform::os
