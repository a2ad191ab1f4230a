#pragma once
// The do-not-reuse bits of a formula's conditional-aggregate calls: a call
// whose bit is set scans its cells afresh at every evaluation instead of
// reusing the positions it found before. The bit chosen is that of the
// running call of the thread slot (-1: single thread); a call number
// beyond the record's entries changes nothing and reads as clear.

#include <cstdint>

namespace kelvo {

struct CallCounter;

void setIndexBit(CallCounter* record, std::int32_t slot);
bool testIndexBit(const CallCounter* record, std::int32_t slot);

}  // namespace kelvo
