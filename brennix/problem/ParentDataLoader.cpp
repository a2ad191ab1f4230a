/*
 * Keeps one pair per key by linear search; a replaced value keeps its pair's original position.
 */
#include "brennix/problem/ParentDataLoader.h"

namespace Corvane::DAG {

void CDAGProblemPairs::Set(const std::wstring& key, const std::wstring& value) {
  for (auto& pair : pairs_) {
    if (pair.key_ == key) {
      pair.value_ = value;
      return;
    }
  }
  pairs_.emplace_back(key, value);
}

}  // namespace Corvane::DAG
