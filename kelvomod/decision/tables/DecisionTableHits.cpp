// What more than one hit yields under each hit policy, the priority order
// of hits and the checks of outputs against the declared output values.
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/tables/DecisionTable.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kelvo {
namespace {

// An output entry as the any policy compares it: a text, or a number.
struct ComparableOutput {
  bool isText = false;
  std::wstring text;
  double number = 0;
};

// Texts compare with case and numbers exactly, without a tolerance; the text "1" and the number 1
// differ.
bool sameComparableOutput(const ComparableOutput& a, const ComparableOutput& b) {
  if (a.isText != b.isText) return false;
  return a.isText ? a.text == b.text : a.number == b.number;
}

// Writes x into every element of an array, or into the Value itself.
void fillNumber(Value& v, double x) {
  if (v.kind != kind::array || !v.array) {
    v.setNumber(x);
    return;
  }
  for (std::int32_t r = 0; r < v.array->rows; ++r)
    for (std::int32_t c = 0; c < v.array->columns; ++c) v.array->at(r, c).setNumber(x);
}

// The aggregate of the current cell and x under sum, min or max.
void aggregateInto(Value& cell, double x, HitPolicy policy) {
  if (policy == hitpolicy::sum) {
    // The sum is copied before cell is overwritten, so the assignment does not depend on whether
    // the returned reference is tied to cell.
    const Value& sum = add(cell, x);
    Value copy(cell.context);
    copy.assign(sum);
    cell.assign(copy);
  } else if (policy == hitpolicy::min ? x < cell.number : x > cell.number) {
    cell.setNumber(x);
  }
}

}  // namespace

// entryValue and writeOutputEntry call each other without looping: this one hands on only entries
// without an expression, that one only entries with one.
bool DecisionTable::entryValue(const OutputEntry& entry, Value& out) {
  if (!entry.expression) {
    writeOutputEntry(entry, out);
    return true;
  }
  FeelRuntime* feelRuntime = decisionObjects(context).feelRuntime.get();
  if (!feelRuntime || !entry.expression->code) {
    fail(kErrorFeelFormulaCreation);
    // Some callers reuse out for entry after entry, so it is emptied here and cannot carry the
    // previous entry's value.
    out.release();
    return false;
  }
  // Names in the expression resolve through scope, whose members hold the inputs that evaluate
  // bound beforehand.
  const Value* value = feelRuntime->run(*entry.expression, &scope);
  out.assign(*value);
  return true;
}

void DecisionTable::writeOutputEntry(const OutputEntry& entry, Value& target) {
  if (entry.expression) {
    // The outcome of entryValue is dropped here; scanRules and listHits look at the thread's error
    // count afterwards.
    entryValue(entry, target);
  } else if (entry.entryType == outputentry::boolean) {
    target.setBoolean(entry.number != 0 ? 1 : 0);
  } else if (entry.entryType == outputentry::number) {
    target.setNumber(entry.number);
  } else if (!entry.text.empty()) {
    target.setString(entry.text);
  } else {
    target.release();
  }
}

bool DecisionTable::applyHitPolicy(const std::vector<std::int32_t>& hits,
                                   const std::vector<std::int32_t>& selected, Value& result) {
  // Count comes before the shortcut for a single hit, since one hit has to give 1 and not its
  // output.
  if (hitPolicy == hitpolicy::count) {
    result.release();
    result.setInteger(static_cast<std::int32_t>(hits.size()));
    return true;
  }
  // scanRules has already written the first hit's outputs into result, so one hit needs nothing
  // more. The branches below that return true without touching result rely on the same.
  if (hits.size() < 2) return true;
  const bool declared = declaredOutputValues.kind == kind::array;
  std::vector<std::int32_t> order;
  switch (hitPolicy) {
    case hitpolicy::unique:
      fail(kErrorUniqueMultipleHits);
      return false;
    case hitpolicy::any:
      return checkAnyHits(hits);
    case hitpolicy::priority:
      if (!declared) return true;
      if (!priorityOrder(hits, order)) return false;
      // order holds 1-based positions, from index 1 on. With hits {2, 5} and order[1] = 2, hits[1]
      // is taken, so the rule with index 5 is listed.
      return listHits({hits[static_cast<std::size_t>(order[1] - 1)]}, selected, result);
    case hitpolicy::outputOrder:
      if (!declared) return listHits(hits, selected, result);
      if (!priorityOrder(hits, order)) return false;
      {
        std::vector<std::int32_t> ordered;
        for (std::size_t i = 1; i < order.size(); ++i)
          ordered.push_back(hits[static_cast<std::size_t>(order[i] - 1)]);
        return listHits(ordered, selected, result);
      }
    case hitpolicy::ruleOrder:
      return listHits(hits, selected, result);
    case hitpolicy::sum:
    case hitpolicy::min:
    case hitpolicy::max:
      return aggregateHits(hits, selected, result);
    // The first policy stops scanning at one hit and so does not get here; a value without a case
    // keeps the first hit's result.
    default:
      return true;
  }
}

// Every output is compared, selected or not, and each later hit only with the first one, which is
// enough because equality carries over. result is not touched and keeps the first hit's outputs.
bool DecisionTable::checkAnyHits(const std::vector<std::int32_t>& hits) {
  const auto comparable = [&](const OutputEntry& entry, ComparableOutput& out) {
    if (!entry.expression) {
      out.isText = !entry.text.empty();
      out.text = entry.text;
      out.number = entry.number;
      return true;
    }
    Value value(&context);
    if (!entryValue(entry, value)) return false;
    out.isText = value.kind == kind::text;
    out.text = value.text;
    out.number = value.number;
    return true;
  };
  for (std::size_t j = 0; j < outputNames.size(); ++j) {
    ComparableOutput first;
    if (!comparable(rules[static_cast<std::size_t>(hits[0])].outputEntries[j], first)) return false;
    for (std::size_t h = 1; h < hits.size(); ++h) {
      ComparableOutput other;
      if (!comparable(rules[static_cast<std::size_t>(hits[h])].outputEntries[j], other))
        return false;
      if (!sameComparableOutput(first, other)) {
        fail(kErrorAnyHitsDiffer);
        return false;
      }
    }
  }
  return true;
}

bool DecisionTable::listHits(const std::vector<std::int32_t>& hits,
                             const std::vector<std::int32_t>& selected, Value& result) {
  // The first hit's values are dropped and its entries evaluated anew with the rest. Three hits
  // and two selected outputs give a 3 by 2 array.
  result.release();
  if (!result.makeArray(static_cast<std::int32_t>(hits.size()),
                        static_cast<std::int32_t>(selected.size())))
    return false;
  for (std::size_t r = 0; r < hits.size(); ++r) {
    const DecisionRule& rule = rules[static_cast<std::size_t>(hits[r])];
    for (std::size_t k = 0; k < selected.size(); ++k)
      writeOutputEntry(
          rule.outputEntries[static_cast<std::size_t>(selected[k])],
          result.array->at(static_cast<std::int32_t>(r), static_cast<std::int32_t>(k)));
  }
  return context.threadErrorCount() == 0;
}

bool DecisionTable::aggregateHits(const std::vector<std::int32_t>& hits,
                                  const std::vector<std::int32_t>& selected, Value& result) {
  // The starting values are neutral, so the first hit is counted like the others: min over 7, 4
  // and 9 goes from infinity to 7, then to 4, and stays 4.
  const double start = hitPolicy == hitpolicy::sum   ? 0
                       : hitPolicy == hitpolicy::min ? std::numeric_limits<double>::infinity()
                                                     : -std::numeric_limits<double>::infinity();
  fillNumber(result, start);
  Value value(&context);
  for (std::size_t k = 0; k < selected.size(); ++k) {
    Value& cell =
        result.kind == kind::array ? result.array->at(0, static_cast<std::int32_t>(k)) : result;
    for (std::int32_t h : hits) {
      const OutputEntry& entry =
          rules[static_cast<std::size_t>(h)].outputEntries[static_cast<std::size_t>(selected[k])];
      double x = entry.number;
      if (entry.expression) {
        if (!entryValue(entry, value)) return false;
        // A value that is no scalar number becomes NaN, so the isfinite test below rejects it
        // together with infinities.
        x = isScalarNumberKind(value.kind) ? value.number : std::nan("");
      }
      if (!std::isfinite(x)) {
        fail(kErrorAggregationNotNumeric);
        return false;
      }
      aggregateInto(cell, x, hitPolicy);
    }
  }
  return true;
}

// A hit's key is the sum of the 1-based positions of its entries among the declared values, over
// the outputs that have tests. Positions 1 and 3 give 4, positions 2 and 1 give 3.
bool DecisionTable::priorityOrder(const std::vector<std::int32_t>& hits,
                                  std::vector<std::int32_t>& order) {
  const auto n = static_cast<std::int32_t>(hits.size());
  // One element more than there are hits: hit i has its key at i + 1 and index 0 stays unused, in
  // line with the 1-based order.
  std::vector<double> keys(hits.size() + 1, 0.0);
  Value value(&context);
  for (std::int32_t i = 0; i < n; ++i) {
    const DecisionRule& rule = rules[static_cast<std::size_t>(hits[static_cast<std::size_t>(i)])];
    for (std::size_t j = 0; j < outputValueTests.size() && j < rule.outputEntries.size(); ++j) {
      const std::vector<UnaryTest>& tests = outputValueTests[j];
      if (tests.empty()) continue;
      const OutputEntry& entry = rule.outputEntries[j];
      if (!entryValue(entry, value)) return false;
      std::size_t p = 0;
      while (p < tests.size() && !matchesUnaryTest(value, tests[p])) ++p;
      if (p == tests.size()) {
        fail(kErrorOutputNotCovered);
        return false;
      }
      keys[static_cast<std::size_t>(i + 1)] += static_cast<double>(p + 1);
    }
  }
  order.assign(hits.size() + 1, 0);
  quickSortIndex(n, keys.data(), order.data());
  return true;
}

bool DecisionTable::checkOutputEntry(const Value& value, std::int32_t ruleIndex,
                                     std::int32_t outputIndex) {
  if (outputValueTests.empty() || static_cast<std::size_t>(outputIndex) >= outputValueTests.size())
    return true;
  const std::vector<UnaryTest>& tests = outputValueTests[static_cast<std::size_t>(outputIndex)];
  if (tests.empty()) return true;
  // Tests of unknown literal type are passed over and cannot cover a value.
  for (const UnaryTest& test : tests)
    if (test.literalType != feeltype::unknown && matchesUnaryTest(value, test)) return true;
  // Rule indices count from 0 but the text counts from 1: index 4 is reported as #5.
  fail(kErrorOutputNotCovered, L"#" + std::to_wstring(ruleIndex + 1) + L" output entry for '" +
                                   outputNames[static_cast<std::size_t>(outputIndex)] +
                                   L"' not covered by output values");
  return false;
}

bool DecisionTable::checkOutputs(const Value& result, const std::vector<std::int32_t>& hits,
                                 const std::vector<std::int32_t>& selected) {
  if (result.kind != kind::array || !result.array)
    return checkOutputEntry(result, hits[0], selected[0]);
  for (std::int32_t r = 0; r < result.array->rows; ++r) {
    for (std::int32_t c = 0; c < result.array->columns; ++c) {
      // The row is capped at the last hit, which keeps the lookup inside hits when the result has
      // more rows than there are hits. The rule serves only the error text. Columns have no such
      // cap and must not outnumber selected.
      const std::int32_t rule = hits[static_cast<std::size_t>(
          std::min<std::int32_t>(r, static_cast<std::int32_t>(hits.size()) - 1))];
      if (!checkOutputEntry(result.array->at(r, c), rule, selected[static_cast<std::size_t>(c)]))
        return false;
    }
  }
  return true;
}

}  // namespace kelvo
