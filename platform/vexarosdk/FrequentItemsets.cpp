/*
 * Searches transactions for the itemsets whose share reaches a minimum support, in three ways.
 * Each entry point builds one Collector, which holds the threshold test and gathers the results,
 * runs its search against it and returns the sorted list. The searches grow larger sets only from
 * sets that passed the test, since a superset never occurs in more transactions than its subsets.
 * They check for a stop request as they go, so FitStopped can leave them without a result.
 */
#include "platform/vexarosdk/FrequentItemsets.h"

#include "platform/vexarosdk/FitSteps.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

namespace Vexaro::Association {
namespace {

// Supports compare with a little room for the rounding of count / rows.
constexpr double kItemsetSupportRoom = 1e-12;

class Collector {
 public:
  // The number of original transactions stays the divisor throughout, also for the smaller
  // conditional bases of FP-growth.
  Collector(std::size_t transactions, double minSupport)
      : rows_(static_cast<double>(transactions)), minSupport_(minSupport) {}

  bool frequent(std::size_t count) const {
    // With minSupport computed as 0.1 + 0.2, slightly above 0.3, an itemset in 3 of 10 rows still
    // passes thanks to the room. Without transactions the share is 0 / 0, NaN, and nothing is
    // frequent.
    return support(count) + kItemsetSupportRoom >= minSupport_;
  }
  void add(Itemset itemset, std::size_t count) {
    // FP-growth hands over items in search order, such as {2, 0}; sorted() compares itemsets item
    // by item and needs {0, 2}.
    std::sort(itemset.begin(), itemset.end());
    found_.emplace_back(std::move(itemset), support(count));
  }
  // By size, then by item numbers.
  FrequentItemsets sorted() {
    std::sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) {
      return a.first.size() != b.first.size() ? a.first.size() < b.first.size() : a.first < b.first;
    });
    FrequentItemsets result;
    // The itemsets are moved out of found_, so sorted() is the last call on a collector.
    for (auto& [itemset, support] : found_) {
      result.itemsets.push_back(std::move(itemset));
      result.supports.push_back(support);
    }
    return result;
  }

 private:
  double support(std::size_t count) const { return static_cast<double>(count) / rows_; }

  double rows_;
  double minSupport_;
  std::vector<std::pair<Itemset, double>> found_;
};

// The (k+1)-itemsets whose every k-subset is frequent, from the frequent
// k-itemsets (sorted).
std::vector<Itemset> aprioriCandidates(const std::vector<Itemset>& frequent) {
  std::vector<Itemset> next;
  for (std::size_t a = 0; a < frequent.size(); ++a) {
    for (std::size_t b = a + 1; b < frequent.size(); ++b) {
      // In a sorted list the itemsets that share all but their last item stand together, so the
      // first mismatch ends the search for partners of a. For single items the compared range is
      // empty and every pair joins.
      if (!std::equal(frequent[a].begin(), frequent[a].end() - 1, frequent[b].begin())) break;
      Itemset joined = frequent[a];
      joined.push_back(frequent[b].back());
      bool allFrequent = true;
      // Dropping either of the last two items gives back frequent[b] or frequent[a], so only the
      // earlier positions are tested. {0, 1} and {0, 2} join to {0, 1, 2}, and only {1, 2} is
      // looked up.
      for (std::size_t drop = 0; drop + 2 < joined.size() && allFrequent; ++drop) {
        Itemset subset = joined;
        subset.erase(subset.begin() + static_cast<std::ptrdiff_t>(drop));
        allFrequent = std::binary_search(frequent.begin(), frequent.end(), subset);
      }
      if (allFrequent) next.push_back(std::move(joined));
    }
  }
  return next;
}

using TransactionList = std::vector<std::size_t>;

// Each extension pairs an item with the ascending rows that hold the prefix and that item, and is
// already known to be frequent. Combining an item only with later ones reaches each itemset once.
void eclatExtend(const Itemset& prefix,
                 const std::vector<std::pair<std::size_t, TransactionList>>& extensions,
                 Collector& collector) {
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    stopFitIfRequested();
    Itemset itemset = prefix;
    itemset.push_back(extensions[i].first);
    collector.add(itemset, extensions[i].second.size());
    std::vector<std::pair<std::size_t, TransactionList>> next;
    for (std::size_t j = i + 1; j < extensions.size(); ++j) {
      TransactionList common;
      // The intersection needs ascending lists and yields one, so the result can serve the next
      // depth; its length is the itemset's count.
      std::set_intersection(extensions[i].second.begin(), extensions[i].second.end(),
                            extensions[j].second.begin(), extensions[j].second.end(),
                            std::back_inserter(common));
      if (collector.frequent(common.size()))
        next.emplace_back(extensions[j].first, std::move(common));
    }
    if (!next.empty()) eclatExtend(itemset, next, collector);
  }
}

// A frequent-pattern tree: transactions share the paths of their common
// prefixes in the order of falling item counts; each item's nodes are
// listed in its header.
class PatternTree {
 public:
  void insert(const Itemset& ordered, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t item : ordered) {
      // A child is keyed by its parent node and item, and its index is the size of nodes_ before
      // the push below. Both must grow together, or the stored indexes would point to wrong nodes.
      const auto [child, added] = children_.try_emplace({at, item}, nodes_.size());
      if (added) {
        nodes_.push_back({item, 0, at});
        header_[item].push_back(child->second);
      }
      at = child->second;
      // A node counts the transactions passing through it: {0, 1} inserted with 2 and {0, 2} with
      // 1 leave 3 at the node of item 0.
      nodes_[at].count += count;
    }
  }

  // The paths above each node of item, with the node's count.
  std::vector<std::pair<Itemset, std::size_t>> conditionalBase(std::size_t item) const {
    std::vector<std::pair<Itemset, std::size_t>> base;
    for (std::size_t node : header_.at(item)) {
      Itemset path;
      // The walk goes up to the root, so a path comes in reverse insertion order; fpGrow sorts it
      // anew. A node directly below the root gives no path.
      for (std::size_t at = nodes_[node].parent; at != 0; at = nodes_[at].parent)
        path.push_back(nodes_[at].item);
      if (!path.empty()) base.emplace_back(std::move(path), nodes_[node].count);
    }
    return base;
  }

 private:
  struct Node {
    std::size_t item;
    std::size_t count;
    std::size_t parent;
  };
  std::vector<Node> nodes_{{0, 0, 0}};  // node 0 is the root
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> children_;
  std::map<std::size_t, std::vector<std::size_t>> header_;
};

// The count beside each transaction says how often it occurs: 1 at the top, a node's count in a
// conditional base. suffix holds the items already chosen.
void fpGrow(const std::vector<std::pair<Itemset, std::size_t>>& transactions, const Itemset& suffix,
            Collector& collector) {
  stopFitIfRequested();
  std::map<std::size_t, std::size_t> counts;
  for (const auto& [items, count] : transactions)
    for (std::size_t item : items) counts[item] += count;
  std::vector<std::size_t> frequent;
  for (const auto& [item, count] : counts)
    if (collector.frequent(count)) frequent.push_back(item);
  // Equal counts keep the ascending item order of the map, so the ranking is the same on each run.
  std::stable_sort(frequent.begin(), frequent.end(),
                   [&](std::size_t a, std::size_t b) { return counts[a] > counts[b]; });
  std::map<std::size_t, std::size_t> rank;
  for (std::size_t i = 0; i < frequent.size(); ++i) rank[frequent[i]] = i;
  PatternTree tree;
  for (const auto& [items, count] : transactions) {
    Itemset ordered;
    for (std::size_t item : items)
      if (rank.count(item)) ordered.push_back(item);
    std::sort(ordered.begin(), ordered.end(),
              [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });
    if (!ordered.empty()) tree.insert(ordered, count);
  }
  // A base holds only items ranked before item, so no itemset comes twice. From {0, 1}, {0, 1} and
  // {0}, item 0 has no base, while item 1 has the path {0} with count 2, which yields {0, 1}.
  for (std::size_t item : frequent) {
    Itemset itemset = suffix;
    itemset.push_back(item);
    collector.add(itemset, counts[item]);
    const auto base = tree.conditionalBase(item);
    if (!base.empty()) fpGrow(base, itemset, collector);
  }
}

}  // namespace

FrequentItemsets aprioriItemsets(const std::vector<Itemset>& transactions, std::size_t numItems,
                                 double minSupport) {
  Collector collector(transactions.size(), minSupport);
  std::vector<Itemset> level;
  for (std::size_t item = 0; item < numItems; ++item) level.push_back({item});
  for (std::size_t size = 1; !level.empty(); ++size) {
    // size - 1 levels are done here; numItems bounds them because no itemset can hold more items.
    fitStep("itemset level", size - 1, numItems);
    std::vector<Itemset> frequent;
    for (const Itemset& candidate : level) {
      stopFitIfRequested();
      std::size_t count = 0;
      // Both ranges must be sorted for std::includes, hence the rule that transactions hold sorted
      // item numbers.
      for (const Itemset& transaction : transactions)
        count += std::includes(transaction.begin(), transaction.end(), candidate.begin(),
                               candidate.end())
                     ? 1
                     : 0;
      if (!collector.frequent(count)) continue;
      frequent.push_back(candidate);
      collector.add(candidate, count);
    }
    // Candidates arise in ascending order and the filter above keeps it, as the prefix break and
    // the binary search require.
    level = aprioriCandidates(frequent);
  }
  return collector.sorted();
}

FrequentItemsets eclatItemsets(const std::vector<Itemset>& transactions, std::size_t numItems,
                               double minSupport) {
  Collector collector(transactions.size(), minSupport);
  std::vector<TransactionList> lists(numItems);
  // Rows are visited in order, which makes each list ascending. Item numbers must be below
  // numItems, as they index lists directly.
  for (std::size_t row = 0; row < transactions.size(); ++row)
    for (std::size_t item : transactions[row]) lists[item].push_back(row);
  std::vector<std::pair<std::size_t, TransactionList>> items;
  for (std::size_t item = 0; item < numItems; ++item)
    if (collector.frequent(lists[item].size())) items.emplace_back(item, std::move(lists[item]));
  eclatExtend({}, items, collector);
  return collector.sorted();
}

// The number of items is not needed, because fpGrow learns the items by counting them.
FrequentItemsets fpGrowthItemsets(const std::vector<Itemset>& transactions, std::size_t,
                                  double minSupport) {
  Collector collector(transactions.size(), minSupport);
  std::vector<std::pair<Itemset, std::size_t>> weighted;
  for (const Itemset& transaction : transactions) weighted.emplace_back(transaction, 1);
  fpGrow(weighted, {}, collector);
  return collector.sorted();
}

}  // namespace Vexaro::Association
