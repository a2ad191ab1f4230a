#pragma once
// The mark of the library's exports: plain C linkage and default visibility;
// everything else in the library is hidden.

#define VEXARO_CS_EXPORT extern "C" __attribute__((visibility("default")))
