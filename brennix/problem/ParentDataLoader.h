#pragma once
// Results of parent stages as data of a problem or calculator: pairs of a
// parent stage name and the result document holding its results, and the
// loader the engine asks for one parent's data while it loads or runs.

#include "platform/brennix/solvers/CMemoryDataFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::DAG {

class CDAGProblemPair {
 public:
  CDAGProblemPair(std::wstring key, std::wstring value)
      : key_(std::move(key)), value_(std::move(value)) {}

  const std::wstring& get_Key() const { return key_; }
  const std::wstring& get_Value() const { return value_; }

 private:
  friend class CDAGProblemPairs;
  std::wstring key_;
  std::wstring value_;
};

// Fills frame (whose name on entry names the wanted data) with the data of
// pair's parent; 0 when filled, another code when the load failed.
class IParentDataLoader {
 public:
  virtual ~IParentDataLoader() = default;
  virtual std::int32_t loadParentData(const CDAGProblemPair& pair, std::int32_t reserved,
                                      Data::CMemoryDataFrame& frame) = 0;
};

class CDAGProblemPairs {
 public:
  // The loader is not owned: it must outlive every load of the problem.
  void set_Loader(IParentDataLoader* loader) { loader_ = loader; }
  IParentDataLoader* get_Loader() const { return loader_; }

  // Adds the pair, or replaces the value of the pair with that key.
  void Set(const std::wstring& key, const std::wstring& value);
  std::size_t get_Count() const { return pairs_.size(); }
  const CDAGProblemPair& operator[](std::size_t i) const { return pairs_.at(i); }

 private:
  IParentDataLoader* loader_ = nullptr;
  std::vector<CDAGProblemPair> pairs_;
};

}  // namespace Corvane::DAG
