/*
 * Classifies the keys of a model's entries against fixed word lists. Result names must match as a
 * whole, calls may stand anywhere in the key, and both tests ignore ASCII case. The fault check
 * and the refusal text build on the same lists, so a word added there reaches them too.
 */
#include "brennix/problem/ResultRequestWords.h"

#include "brennix/problem/CFunctionStatistic.h"
#include "kelvomod/model/AcceptedWords.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <vector>

namespace Corvane::DAG {
namespace {

#include "brennix/problem/ResultRequestWords.inc"

// An empty word ends the list, so an empty key matches nothing.
bool inWordList(const wchar_t* const* words, std::wstring_view key) {
  for (; **words; ++words)
    if (kelvo::equalsIgnoringAsciiCase(*words, key)) return true;
  return false;
}

bool containsCall(const wchar_t* const* calls, std::wstring_view key) {
  // Only the key is lower-cased: the listed calls have to be in lower case already.
  const std::wstring lower = kelvo::lowerAscii(key);
  for (; **calls; ++calls)
    if (lower.find(*calls) != std::wstring::npos) return true;
  return false;
}

}  // namespace

bool isResultProperty(std::wstring_view key) { return inWordList(kResultNameWords, key); }

bool isStatisticCall(std::wstring_view key) { return containsCall(kStatisticCallWords, key); }

bool isCorrelationCall(std::wstring_view key) { return containsCall(kCorrelationCallWords, key); }

bool isResultRequest(std::wstring_view key) {
  return isResultProperty(key) || isStatisticCall(key) || isCorrelationCall(key);
}

std::wstring requestedResultName(std::wstring_view key) {
  for (const ResultAlias& alias : kResultAliases)
    if (kelvo::equalsIgnoringAsciiCase(alias.key, key)) return alias.name;
  return std::wstring(key);
}

std::wstring statisticCallFault(std::wstring_view key) {
  if (!isStatisticCall(key) && !isCorrelationCall(key)) return {};
  // A prefix test: rfind from position 0 can match only at the start of the key.
  if (kelvo::lowerAscii(key).rfind(L"distinfo", 0) == 0) return {};
  try {
    // Parsed only for the exception it may throw; the parsed statistic is dropped.
    CFunctionStatistic().Parse(std::wstring(key));
  } catch (const CSolverException& e) {
    return e.get_Description();
  }
  return {};
}

std::wstring refusedResultKey(std::wstring_view written) {
  std::vector<std::wstring> calls;
  for (const wchar_t* const* list : {kStatisticCallWords, kCorrelationCallWords})
    for (const wchar_t* const* call = list; **call; ++call) calls.push_back(std::wstring(*call) + L"…)");
  // Holds views into calls, which must be complete by now: growing it could move the strings they
  // point to.
  std::vector<std::wstring_view> accepted;
  for (const wchar_t* const* name = kResultNameWords; **name; ++name) accepted.emplace_back(*name);
  for (const std::wstring& call : calls) accepted.emplace_back(call);
  return kelvo::refusedWordDetail(written, accepted);
}

}  // namespace Corvane::DAG
