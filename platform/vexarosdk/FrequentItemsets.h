#pragma once
// The frequent itemsets of transactions by three methods that find the same
// sets: apriori (level by level, candidates whose every subset is
// frequent), Eclat (depth first, intersecting the transaction lists of
// items) and FP-growth (frequent-pattern trees and their conditional
// pattern bases). A transaction is its sorted item numbers; an itemset is
// frequent when its share of the transactions reaches minSupport (with room
// 1e-12 for the rounding of the share). Itemsets come by size, then by
// their item numbers.

#include <cstddef>
#include <vector>

namespace Vexaro::Association {

using Itemset = std::vector<std::size_t>;

struct FrequentItemsets {
  std::vector<Itemset> itemsets;
  std::vector<double> supports;
};

FrequentItemsets aprioriItemsets(const std::vector<Itemset>& transactions, std::size_t numItems,
                                 double minSupport);
FrequentItemsets eclatItemsets(const std::vector<Itemset>& transactions, std::size_t numItems,
                               double minSupport);
FrequentItemsets fpGrowthItemsets(const std::vector<Itemset>& transactions, std::size_t numItems,
                                  double minSupport);

}  // namespace Vexaro::Association
