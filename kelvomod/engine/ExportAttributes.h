#pragma once
// Marks the classes of the library's exported API: their symbols stay
// visible to host programs and to the workflow library whatever visibility
// the library is built with.

#define KELVOMOD_API __attribute__((visibility("default")))
