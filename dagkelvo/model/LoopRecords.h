#pragma once
// The loop and box records of the model writers: per loop (1 to the loop
// count, at 0-based places) a text, a list of texts, a table of texts and
// a count, each level present only when the writer made it.

#include <cstdint>
#include <string>
#include <vector>

struct LoopRecord {
  std::int32_t loopCount = 0;
  std::vector<std::wstring> texts;
  std::vector<std::vector<std::wstring>> textLists;
  std::vector<std::vector<std::vector<std::wstring>>> textTables;
  std::vector<std::int32_t> counts;
};

// Frees every level of the record and sets its loop count to 0.
void releaseLoopRecord(LoopRecord& record);
// Releases each record of the list, then empties it.
void releaseLoopRecords(std::vector<LoopRecord>& records);
