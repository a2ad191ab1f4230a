#pragma once
// The keys by which an entry of a model asks for its results (a key whose
// value is []): the result names ("finalValue", "mean", "theoMean", …), the
// keys that hold a statistic call ("percentile(0.9)") or a correlation call
// ("correlation(demand, price)"), and the short names some results are
// asked for by ("average" is "mean"). Every reader of model text takes the
// same keys; a key of none of them asks for nothing and is refused.

#include <string>
#include <string_view>

namespace Corvane::DAG {

struct ResultAlias {
  const wchar_t* key;
  const wchar_t* name;
};

// Whether the key, ignoring case, is a result name.
bool isResultProperty(std::wstring_view key);
// Whether the key, lower-cased, contains a statistic call ("percentile(").
bool isStatisticCall(std::wstring_view key);
// Whether the key, lower-cased, contains a correlation call.
bool isCorrelationCall(std::wstring_view key);
// Whether the key asks for a result: any of the three.
bool isResultRequest(std::wstring_view key);
// The name under which a result key is requested: the short name of an
// alias ("average" is "mean"), else the key as written.
std::wstring requestedResultName(std::wstring_view key);
// Why a key that holds a statistic call asks for no statistic (a call of
// none, arguments its function does not take; CFunctionStatistic::Parse),
// known before any trial runs; empty for every other key. A distribution's
// description ("distInfo(…)") is no statistic of the trials.
std::wstring statisticCallFault(std::wstring_view key);
// Why a key asks for no result, for a refusal: "WRITTEN; accepted: …" with
// the result names and the calls ("percentile(…)"), the closest first.
std::wstring refusedResultKey(std::wstring_view written);

}  // namespace Corvane::DAG
