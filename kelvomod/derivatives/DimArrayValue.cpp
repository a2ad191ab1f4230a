/*
 * Holds, copies and reduces a block of numbers laid out over an ordered list of dimensions. The
 * list, the count and the elements have to agree: setData checks the count against the list before
 * it takes the elements, and the copies and reductions set all three together. A reduction builds
 * its new block in full before replacing the old one, so running out of memory leaves the array as
 * it was. Dimension sizes are asked for by thread slot when they are needed and are not stored
 * here.
 */
#include "kelvomod/derivatives/DimArrayValue.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/PayloadCopy.h"
#include "kelvomod/runtime/TryAllocate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

bool isReductionCode(std::int32_t code) {
  return code == dimstat::maximum || code == dimstat::mean || code == dimstat::minimum ||
         code == dimstat::stdev || code == dimstat::variance || code == dimstat::sum;
}

// The statistic of the m values (zero-based, m >= 1). The maximum and the
// minimum keep the running value unless it is beyond the next one, so a NaN
// is replaced by the next number; the mean and the variances take two
// passes.
double reduceValues(Context* context, std::int32_t code, std::int32_t m, const double* values) {
  switch (code) {
    case dimstat::maximum: {
      double r = -std::numeric_limits<double>::infinity();
      // The maximum of 5, NaN, 2 is 2: 5 > NaN is false, so NaN replaces 5, and then 2 replaces
      // NaN in the same way. A NaN in the last place stays.
      for (std::int32_t k = 0; k < m; ++k) r = r > values[k] ? r : values[k];
      return r;
    }
    case dimstat::minimum: {
      double r = std::numeric_limits<double>::infinity();
      for (std::int32_t k = 0; k < m; ++k) r = r < values[k] ? r : values[k];
      return r;
    }
    case dimstat::sum: {
      double r = 0;
      for (std::int32_t k = 0; k < m; ++k) r += values[k];
      return r;
    }
    case dimstat::mean:
      return trialMean(context, m, values, true);
    case dimstat::variance:
      // Fewer than two values give NaN without recording an error.
      return m < 2 ? kNaN : trialVariance(context, m, values, true);
    default:  // dimstat::stdev
      return m < 2 ? kNaN : std::sqrt(trialVariance(context, m, values, true));
  }
}

}  // namespace

std::int32_t DimArrayValue::slot() const { return owner ? owner->threadIndex() : -1; }

bool DimArrayValue::setData(const DimensionList& list, std::int32_t n,
                            std::unique_ptr<double[]>& elements) {
  // The list must not be this array's own dimensions, because they are cleared here before the
  // list is read.
  release();
  if (n <= 0 || n != list.freeElementCount(slot())) return false;
  dimensions = list;
  count = n;
  data = std::move(elements);
  return true;
}

bool DimArrayValue::setDataOneDim(Dimension* dimension, std::int32_t n,
                                  std::unique_ptr<double[]>& elements) {
  DimensionList list;
  if (dimension) list.dimensions.push_back(dimension);
  // A null dimension stops before setData is called, so the array keeps what it held.
  return dimension && setData(list, n, elements);
}

void DimArrayValue::assign(const DimArrayValue& source) {
  if (&source == this) return;
  if (!owner) owner = source.owner;
  // Equal shapes reuse the element block. Otherwise the old block goes first, and the dimensions
  // and count are set only once the new block exists, so a failed allocation leaves the array
  // empty.
  if (!sameShape(source) || !data) {
    release();
    if (source.count <= 0 || !source.data) return;
    data = tryAllocateArray<double>(static_cast<std::size_t>(source.count));
    if (!data) {
      if (owner) owner->setError(kErrorNotEnoughMemory);
      return;
    }
    dimensions = source.dimensions;
    count = source.count;
  }
  std::copy_n(source.data.get(), count, data.get());
}

bool DimArrayValue::sameShape(const DimArrayValue& other) const {
  // The number of dimensions must agree before the loop, which uses one index for both lists.
  if (count != other.count || dimensionCount() != other.dimensionCount()) return false;
  for (std::size_t k = 0; k < dimensions.dimensions.size(); ++k)
    if (dimensions.dimensions[k]->id != other.dimensions.dimensions[k]->id) return false;
  return true;
}

bool DimArrayValue::reduceAll(std::int32_t code, std::int32_t index) {
  if (!data || count <= 0) return false;
  double r = 0;
  // Of the values 4, 6, 8, index 1 keeps 6 and ignores the code, while a negative index with the
  // sum code keeps 18.
  if (index < 0) {
    if (!isReductionCode(code)) return false;
    r = reduceValues(owner, code, count, data.get());
  } else {
    if (index >= count) return false;
    r = data[static_cast<std::size_t>(index)];
  }
  auto one = tryAllocateArray<double>(1);
  if (!one) {
    if (owner) owner->setError(kErrorNotEnoughMemory);
    return false;
  }
  one[0] = r;
  data = std::move(one);
  count = 1;
  dimensions.dimensions.clear();
  return true;
}

bool DimArrayValue::reduceDimension(const Dimension* dimension, std::int32_t code,
                                    std::int32_t index) {
  if (!dimension) return reduceAll(code, index);
  const std::vector<Dimension*>& dims = dimensions.dimensions;
  std::int32_t p = -1;
  for (std::size_t k = 0; k < dims.size(); ++k)
    if (dims[k]->id == dimension->id) p = static_cast<std::int32_t>(k);
  if (p < 0) return true;
  if (dims[static_cast<std::size_t>(p)]->kind == dimensionkind::trialVector) return false;
  if (index < 0 && !isReductionCode(code)) return false;
  const std::int32_t s = slot();
  // Element (inner, j, outer) lies at inner + below * (j + m * outer).
  std::int32_t below = 1;
  // For sizes 2, 3, 4 (24 elements) and the middle dimension, below is 2, m is 3 and above is 4,
  // so 8 elements remain.
  for (std::int32_t k = 0; k < p; ++k) below *= dims[static_cast<std::size_t>(k)]->countFor(s);
  const std::int32_t m = dims[static_cast<std::size_t>(p)]->countFor(s);
  // A remainder means that the sizes for this thread slot do not fit the stored elements. The
  // tests of m and below come first because they form the divisor.
  if (m <= 0 || !data || below <= 0 || count % (below * m) != 0) return false;
  if (index >= m) return false;
  const std::int32_t above = count / (below * m);
  const std::int32_t n = below * above;
  auto reduced = tryAllocateArray<double>(static_cast<std::size_t>(n));
  std::vector<double> along;
  if (reduced && index < 0) {
    try {
      along.resize(static_cast<std::size_t>(m));
    } catch (const std::bad_alloc&) {
      // Dropping the block sends both kinds of shortage through the one error path below.
      reduced.reset();
    }
  }
  if (!reduced) {
    if (owner) owner->setError(kErrorNotEnoughMemory);
    return false;
  }
  // Position j along the dimension of the block outer starts at row(j, outer);
  // the elements of the dimensions before it follow one another from there.
  const auto row = [&](std::int32_t j, std::int32_t outer) {
    // With sizes 2, 3, 4, row(1, 2) starts at element 2 * (1 + 3 * 2) = 14.
    return data.get() +
           static_cast<std::ptrdiff_t>(below) * (j + static_cast<std::ptrdiff_t>(m) * outer);
  };
  for (std::int32_t outer = 0; outer < above; ++outer) {
    double* r = reduced.get() + static_cast<std::ptrdiff_t>(below) * outer;
    if (index >= 0) {
      std::copy_n(row(index, outer), below, r);
    } else if (code == dimstat::sum) {
      // The sum runs along the elements in order.
      std::fill_n(r, below, 0.0);
      for (std::int32_t j = 0; j < m; ++j) {
        const double* e = row(j, outer);
        for (std::int32_t inner = 0; inner < below; ++inner) r[inner] += e[inner];
      }
    } else {
      // The values to aggregate lie below elements apart, and reduceValues wants them side by
      // side, so each line is gathered into along first.
      for (std::int32_t inner = 0; inner < below; ++inner) {
        for (std::int32_t j = 0; j < m; ++j)
          along[static_cast<std::size_t>(j)] = row(j, outer)[inner];
        r[inner] = reduceValues(owner, code, m, along.data());
      }
    }
  }
  data = std::move(reduced);
  count = n;
  dimensions.dimensions.erase(dimensions.dimensions.begin() + p);
  return true;
}

void DimArrayValue::release() {
  dimensions.dimensions.clear();
  count = 0;
  data.reset();
}

void DimArrayValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::dimArray, target);
  // A copy without a usable array turns the target into an empty Value, so that it does not keep
  // kind 6 with nothing behind it.
  if (target.kind == kind::dimArray &&
      !(target.payload && static_cast<const DimArrayValue&>(*target.payload).isUsable()))
    target.setKind(kind::empty);
}

}  // namespace kelvo
