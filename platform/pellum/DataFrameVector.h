#pragma once
// A named list of frames, addressed by position or by a frame's name (the
// first frame of that name). Positions past the end and unknown names throw.

#include "platform/pellum/CheckedVector.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Identifiable.h"

#include <cstddef>

namespace Vexaro {

class DataFrameVector : public CheckedVector<DataFrame>, public Identifiable {
 public:
  using CheckedVector::CheckedVector;
  using CheckedVector::operator[];
  explicit DataFrameVector(std::size_t count) : CheckedVector(count, DataFrame()) {}

  DataFrame& operator[](const WString& name) { return (*this)[getIndex(name)]; }
  const DataFrame& operator[](const WString& name) const { return (*this)[getIndex(name)]; }
  bool exists(const WString& name) const;
  std::size_t getIndex(const WString& name) const;

  DataFrameVector& append(const DataFrameVector& other);
  // Before position; the size appends.
  DataFrameVector& insert(std::size_t position, const DataFrame& frame);
  DataFrameVector& insert(std::size_t position, const DataFrameVector& frames);
  void assign(std::size_t count, const DataFrame& frame);
  void resize(std::size_t count) { resize(count, DataFrame()); }
  void resize(std::size_t count, const DataFrame& frame);
  DataFrameVector& remove(std::size_t position);
  DataFrameVector& remove(const WString& name) { return remove(getIndex(name)); }
  // The same frames in an order drawn from seed.
  DataFrameVector& shuffle(unsigned int seed);
  void swap(DataFrameVector& other) noexcept;
  // The frames' names between "[" and "]", then each frame's text.
  WString toString() const;
};

}  // namespace Vexaro
