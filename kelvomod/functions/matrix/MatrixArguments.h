#pragma once
// Array arguments of the matrix functions as toolkit matrices, and array
// results that are checked against the available memory before they are
// made.

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/runtime/ErrorValueCode.h"

#include <cstdint>
#include <memory>

namespace kelvo {

class FunctionCall;
class Value;
struct ValueArray;

// The numbers of an array as a row-major block for the library: a packed
// array lends its own numbers (rows columnCapacity apart); any other array
// is copied, when every element is an integer or a number.
class NumberBlock {
 public:
  // False when an element is not an integer or a number or the copy
  // cannot be had. With mayLend false a packed array is copied too (its
  // owner is about to be overwritten).
  bool read(const ValueArray& a, bool mayLend);
  const double* data() const { return data_; }
  // How many doubles apart the rows start.
  int stride() const { return stride_; }

 private:
  const double* data_ = nullptr;
  int stride_ = 0;
  std::unique_ptr<double[]> copy_;
};

// Which element kinds a matrix function reads as numbers.
enum class MatrixElements {
  plainNumbers,     // integers and numbers; an error element is passed on
  scalarsAsNumbers  // kinds 0 to 4: empty and missing as 0, booleans 0 or 1
};

// Fills m, made by the caller with a's rows and columns (1-based), from
// the array a. False with the call's result set otherwise: the first error
// element (plainNumbers), #VALUE! for an element of another kind, and for a
// matrix that could not be allocated noMemory (error 2 recorded as well
// when that is #VALUE!).
bool readMatrixArgument(FunctionCall& call, const Value& a, MatrixElements accepted,
                        const DoubleMatrixOwner& m, ErrorValueCode noMemory);

// Whether an array of rows x columns Values fits in the shape limits and in
// the memory available now; false with error 2 recorded and #VALUE! set.
bool arrayResultFits(FunctionCall& call, std::int64_t rows, std::int64_t columns);

// The numbers of a 1-based rows x columns matrix as an array in out (a
// Value of the call's context): non-finite numbers become #NUM!.
void writeNumberArray(Value& out, double** m, std::int32_t rows, std::int32_t columns);

}  // namespace kelvo
