#pragma once
// The item-indicator form of item sets: one integer column per distinct
// item, in the items' text order, holding 1 in the rows (transactions) that
// contain the item and 0 elsewhere.

#include "platform/pellum/DataFrame.h"

#include <vector>

namespace Vexaro {

using Transactions = std::vector<std::vector<WString>>;

DataFrame itemIndicators(const Transactions& transactions);

namespace Util {

// An item-set table (one transaction per row, its non-empty cells the items)
// in item-indicator form, with the table's name and row names.
DataFrame itemsetToBinary(const DataFrame& table);

}  // namespace Util
}  // namespace Vexaro
