#pragma once
// The data record of one data source of the model: its texts as the entry
// completion writes them, the index sets that name its frame's columns and
// rows, its option pairs and the data the host hands over.

#include "kelvomod/runtime/Value.h"

#include <string>
#include <vector>

namespace kelvo {

class Context;
class IndexSet;

class DataObject {
 public:
  // Every text empty, no index sets; data empty and bound to the context.
  DataObject(const std::wstring& name, Context* context);
  DataObject(const DataObject&) = delete;
  DataObject& operator=(const DataObject&) = delete;

  std::wstring name;  // as written
  std::wstring type;
  std::wstring connection;
  std::wstring selection;
  std::wstring content;
  std::wstring direction;
  std::wstring colIndex;  // the index set of the frame's column names
  std::wstring rowIndex;  // the index set of the frame's row names
  Value data;
  IndexSet* rowIndexSet = nullptr;     // not owned
  IndexSet* columnIndexSet = nullptr;  // not owned
  std::vector<std::wstring> optionNames;
  std::vector<std::wstring> optionValues;

  // Gives target the handed-over data. The first target takes an array
  // over instead of copying it (a frame's array can be large); later
  // targets copy from the first.
  void handDataTo(Value& target);
  // The handed-over data, wherever it now lives.
  const Value& handedData() const { return holder_ ? *holder_ : data; }

 private:
  Value* holder_ = nullptr;  // the target that took the array over, not owned
};

}  // namespace kelvo
