#pragma once
// The dimensions of a context: the four built-in ones (the trial vector,
// whose record is the context's trial position, and the simulation,
// optimization and calculation parameters), two optional ones, the model's
// own dimensions, and the parametric dimensions the current run crosses with
// a cursor over them.

#include "kelvomod/model/dimensions/DimIndexCursor.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionList.h"
#include "kelvomod/model/dimensions/SensitivityPoints.h"
#include "kelvomod/runtime/CubeStatistics.h"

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

  // The run dimensions of the solve kinds: of 2 and 7 (the simulation
  // parameter), of 6 (the optimization parameter) and of 10 (the
  // calculation parameter). current: the current index + 1 (for 6 that of
  // the thread slot, -1 the single-thread one); count: the element count;
  // fixed: the current index + 1 when the dimension is fixed, else 0.
  std::int32_t currentRun2() const { return runCurrent(kRunDimension2, -1); }
  std::int32_t runCount2() const { return runCount(kRunDimension2); }
  std::int32_t fixedRun2() const { return runFixed(kRunDimension2); }
  std::int32_t currentRun6(std::int32_t slot) const { return runCurrent(kRunDimension6, slot); }
  std::int32_t runCount6() const { return runCount(kRunDimension6); }
  std::int32_t fixedRun6() const { return runFixed(kRunDimension6); }
  std::int32_t currentRun10() const { return runCurrent(kRunDimension10, -1); }
  std::int32_t runCount10() const { return runCount(kRunDimension10); }
  std::int32_t fixedRun10() const { return runFixed(kRunDimension10); }
  void releaseOptional();

  std::array<std::unique_ptr<Dimension>, 4> builtIn;
  std::array<std::unique_ptr<Dimension>, 2> optional;
  SensitivityPoints sensitivity;  // set by a driver of sensitivity runs
  std::vector<std::unique_ptr<Dimension>> all;
  DimensionList inUse;
  std::unique_ptr<DimIndexCursor> cursor;
  std::uint8_t parametricInUse = 0;
  std::uint8_t structuralSeen = 0;
  // What the cube functions noticed about the cubes over these dimensions;
  // off unless the run enables it.
  CubeStatistics cubeStatistics;

 private:
  // Positions of the run dimensions among the built-in ones.
  static constexpr std::size_t kRunDimension2 = 1;
  static constexpr std::size_t kRunDimension6 = 2;
  static constexpr std::size_t kRunDimension10 = 3;
  std::int32_t runCurrent(std::size_t which, std::int32_t slot) const {
    return builtIn[which] ? builtIn[which]->currentIndex(slot) + 1 : 1;
  }
  std::int32_t runCount(std::size_t which) const {
    return builtIn[which] ? builtIn[which]->count : 1;
  }
  std::int32_t runFixed(std::size_t which) const {
    return builtIn[which] && builtIn[which]->fixed ? builtIn[which]->index + 1 : 0;
  }
};

}  // namespace kelvo
