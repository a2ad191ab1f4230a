#pragma once
// The dimensions of a context: the four built-in ones (the trial vector,
// whose record is the context's trial position, and the simulation,
// optimization and calculation parameters), two optional ones, the model's
// own dimensions, and the parametric dimensions the current run crosses with
// a cursor over them.

#include "kelvomod/model/dimensions/DimIndexCursor.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class DimensionSet {
 public:
  // The built-in dimensions VecTrial (id 1), SimParam (2), OptParam (3) and
  // CalcParam (4), each with one element.
  DimensionSet();
  // Deletes the built-in dimensions, then the optional ones, then the
  // model's dimensions.
  ~DimensionSet();
  DimensionSet(const DimensionSet&) = delete;
  DimensionSet& operator=(const DimensionSet&) = delete;

  Dimension& vecTrial() { return *builtIn[0]; }
  const Dimension& vecTrial() const { return *builtIn[0]; }
  // The model dimension of that name (without regard to case); null for a
  // null name or none.
  Dimension* find(const wchar_t* name) const;
  // Records that a formula crosses dim under the solve kind.
  void noteDimensionUse(Dimension* dim, std::int32_t solveKind);
  // Product of the count fields of the dimensions in use that are not fixed
  // (single-threaded state); 1 when there is none, 0 when it does not fit
  // 32 bits.
  std::int32_t usedElementCount() const;
  // The cursor over the dimensions in use, made on first need with no
  // dimension fixed.
  DimIndexCursor& inUseCursor();
  void releaseThreadState();
  void releaseDimensions();
  void releaseOptional();

  std::array<std::unique_ptr<Dimension>, 4> builtIn;
  std::array<std::unique_ptr<Dimension>, 2> optional;
  std::vector<std::unique_ptr<Dimension>> all;
  DimensionList inUse;
  std::unique_ptr<DimIndexCursor> cursor;
  std::uint8_t parametricInUse = 0;
  std::uint8_t structuralSeen = 0;
};

}  // namespace kelvo
