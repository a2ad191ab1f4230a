/*
 * Joins the kept warnings and the rest counts, walking kinds_ because the hash map has no order of
 * its own.
 */
#include "brennix/problem/CappedWarnings.h"

namespace Corvane::DAG {

std::vector<std::wstring> CappedWarnings::lines() && {
  std::vector<std::wstring> lines = std::move(warnings_);
  for (const std::wstring& kind : kinds_) {
    const std::size_t rest = counts_.at(kind).rest;
    if (rest > 0) lines.push_back(std::to_wstring(rest) + L" " + kind);
  }
  return lines;
}

}  // namespace Corvane::DAG
