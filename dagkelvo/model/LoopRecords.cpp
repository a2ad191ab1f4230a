#include "dagkelvo/model/LoopRecords.h"

void releaseLoopRecord(LoopRecord& record) {
  // Swapped with empty ones, so that their storage goes too.
  std::vector<std::wstring>().swap(record.texts);
  std::vector<std::vector<std::wstring>>().swap(record.textLists);
  std::vector<std::vector<std::vector<std::wstring>>>().swap(record.textTables);
  std::vector<std::int32_t>().swap(record.counts);
  record.loopCount = 0;
}

void releaseLoopRecords(std::vector<LoopRecord>& records) {
  for (LoopRecord& record : records) releaseLoopRecord(record);
  records.clear();
}
