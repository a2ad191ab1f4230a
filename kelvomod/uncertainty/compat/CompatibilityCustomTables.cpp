// The custom-table generators of the compatibility family: a table of
// values, weights, ranges and steps, its form told by its column count,
// drawn at the variable's prepared number j. cb_customcumul's weight column
// holds cumulative probabilities: a row weighs its value minus the previous
// row's.
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/compat/CompatibilityFunctions.h"
#include "kelvomod/uncertainty/generators/GeneratorTrials.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo {
namespace {

constexpr DistKind kCustomKind = 11;
constexpr DistKind kCustomCumulativeKind = 12;

// The table split into 1-based columns.
struct CustomColumns {
  std::int32_t count = 0;  // rows passed to the draw (0: no values)
  std::vector<double> x, x2, w1, w2, step;

  CustomTableColumns view() const {
    const auto data = [](const std::vector<double>& v) { return v.empty() ? nullptr : v.data(); };
    return {data(x), data(x2), data(w1), data(w2), data(step)};
  }
};

std::vector<double> customColumn(double** m, std::int32_t rows, std::int32_t column) {
  std::vector<double> out(static_cast<std::size_t>(rows) + 1, 0.0);
  for (std::int32_t r = 1; r <= rows; ++r) out[static_cast<std::size_t>(r)] = m[r][column];
  return out;
}

// Splits the rows x columns matrix m (1-based) by its column count.
void splitCustomTable(double** m, std::int32_t rows, std::int32_t columns, bool cumulative,
                      CustomColumns& table) {
  if (columns >= 6) {
    // Every cell, column after column, a value of weight 1.
    table.count = rows * columns;
    table.x.assign(static_cast<std::size_t>(table.count) + 1, 0.0);
    std::size_t k = 1;
    for (std::int32_t c = 1; c <= columns; ++c)
      for (std::int32_t r = 1; r <= rows; ++r) table.x[k++] = m[r][c];
    return;
  }
  table.count = rows;
  table.x = customColumn(m, rows, 1);
  if (columns == 2) table.w1 = customColumn(m, rows, 2);
  if (columns >= 3) {
    table.x2 = customColumn(m, rows, 2);
    table.w1 = customColumn(m, rows, 3);
  }
  if (columns >= 4) table.w2 = customColumn(m, rows, 4);
  if (columns == 5) table.step = customColumn(m, rows, 5);
  if (cumulative && !table.w1.empty())
    for (std::int32_t r = rows; r >= 2; --r)
      table.w1[static_cast<std::size_t>(r)] -= table.w1[static_cast<std::size_t>(r) - 1];
}

// The running weights of the rows (cum[j], the weight of rows 1..j), made
// once per call so that each draw finds its row by a binary search; the
// draws equal drawCustomTable's without bounds.
class CustomTableSearch {
 public:
  CustomTableSearch(CVariateGenerator& generator, const CustomColumns& table)
      : generator_(generator), columns_(table.view()), count_(table.count) {
    if (count_ < 1 || !columns_.x) return;
    cum_.assign(static_cast<std::size_t>(count_) + 1, 0.0);
    for (std::int32_t j = 1; j <= count_; ++j) {
      const double w = generator_.customTableRow(j, columns_, false, 0, nullptr);
      cum_[static_cast<std::size_t>(j)] = cum_[static_cast<std::size_t>(j) - 1] + w;
      if (w > 0) last_ = j;
    }
  }

  double draw(double u) const {
    if (cum_.empty()) return std::nan("");
    const double total = cum_.back();
    if (!(total > 0) || !std::isfinite(total)) return std::nan("");
    const double target = total * generator_.uniformOrGiven(u);
    const auto at = std::upper_bound(cum_.begin() + 1, cum_.end(), target);
    double value = std::nan("");
    if (at == cum_.end()) {
      // u = 1 (or rounding of the running sum): the top of the last row.
      const double w = generator_.customTableRow(last_, columns_, false, 0, nullptr);
      generator_.customTableRow(last_, columns_, false, w, &value);
      return value;
    }
    const auto j = static_cast<std::int32_t>(at - cum_.begin());
    generator_.customTableRow(j, columns_, false, target - *(at - 1), &value);
    return value;
  }

 private:
  CVariateGenerator& generator_;
  CustomTableColumns columns_;
  std::int32_t count_;
  std::int32_t last_ = 0;
  std::vector<double> cum_;
};

Value* runCustomTableGenerator(std::int32_t variableIndex, std::int32_t argc, Value* args,
                               Context* context, bool cumulative) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, false);
  if (generatorCallSettled(call, c, trial, cumulative ? kCustomCumulativeKind : kCustomKind,
                           variableIndex, argc, args, false, true))
    return call.result();
  CustomColumns table;
  if (argc > 0 && args[0].kind != kind::missing) {
    double** m = nullptr;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    if (!args[0].toMatrixWithShape(m, rows, columns, &c)) return call.error(errorvalue::value);
    splitCustomTable(m, rows, columns, cumulative, table);
    freeDoubleMatrix(m);
  }
  const CustomTableSearch search(*c.variateGenerator, table);
  return GeneratorTrials(c, trial, variableIndex).draw(call, [&](std::int32_t, double u) {
    return search.draw(u);
  });
}

}  // namespace

Value* fnCB_CUSTOM(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                   Context* context) {
  return runCustomTableGenerator(variableIndex, argc, args, context, false);
}

Value* fnCB_CUSTOMCUMUL(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                        Context* context) {
  return runCustomTableGenerator(variableIndex, argc, args, context, true);
}

}  // namespace kelvo
