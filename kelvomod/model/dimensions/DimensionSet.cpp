/*
 * Owns the dimensions and tracks which parametric ones a run crosses. noteDimensionUse fills inUse
 * with plain pointers, from which usedElementCount takes its product and inUseCursor sets up its
 * cursor, so the dimensions must outlive their entries there.
 */
#include "kelvomod/model/dimensions/DimensionSet.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <algorithm>

namespace kelvo {

DimensionSet::DimensionSet()
    : builtIn{
          std::make_unique<Dimension>(1, dimensionkind::trialVector, 1, L"VecTrial"),
          std::make_unique<Dimension>(2, dimensionkind::simulationParameter, 1, L"SimParam"),
          std::make_unique<Dimension>(3, dimensionkind::optimizationParameter, 1, L"OptParam"),
          std::make_unique<Dimension>(4, dimensionkind::calculationParameter, 1, L"CalcParam")} {}

DimensionSet::~DimensionSet() {
  // The cursor was set up from inUse, so it goes first; releaseOptional then empties inUse before
  // the model's dimensions are deleted.
  cursor.reset();
  for (auto& d : builtIn) d.reset();
  releaseOptional();
  releaseDimensions();
}

Dimension* DimensionSet::find(const wchar_t* name) const {
  if (!name) return nullptr;
  for (const auto& d : all)
    if (equalsIgnoringAsciiCase(d->name, name)) return d.get();
  return nullptr;
}

void DimensionSet::noteDimensionUse(Dimension* dim, std::int32_t solveKind) {
  if (!dim) return;
  if (dim->kind == dimensionkind::structural) structuralSeen = 1;
  if (dim->kind != dimensionkind::parametric || dim->isExcludedFor(solveKind)) return;
  parametricInUse = 1;
  // A fixed dimension still sets parametricInUse but is not crossed, so it stays out of the list.
  if (dim->fixed) return;
  std::vector<Dimension*>& used = inUse.dimensions;
  if (std::find(used.begin(), used.end(), dim) == used.end()) used.push_back(dim);
}

std::int32_t DimensionSet::usedElementCount() const {
  std::int32_t product = 1;
  // A dimension can become fixed after it was noted, so fixed is tested again here.
  for (const Dimension* d : inUse.dimensions)
    if (!d->fixed && !multiplyElementCounts(product, d->count, product)) return 0;
  return product;
}

DimIndexCursor& DimensionSet::inUseCursor() {
  // init runs only when there is no cursor yet, so note the dimensions before the first call.
  if (!cursor) {
    cursor = std::make_unique<DimIndexCursor>();
    cursor->init(inUse, -1, -1);
  }
  return *cursor;
}

void DimensionSet::releaseThreadState() {
  for (auto& d : builtIn)
    if (d) d->releaseThreadState();
  for (auto& d : all) d->releaseThreadState();
}

void DimensionSet::releaseDimensions() { all.clear(); }

void DimensionSet::releaseOptional() {
  for (auto& d : optional) d.reset();
  inUse.dimensions.clear();
}

}  // namespace kelvo
