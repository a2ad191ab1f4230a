#pragma once
// A named list of frames, addressed by position or by a frame's name (the
// first frame of that name). Positions past the end and unknown names throw.

#include "platform/pellum/CheckedVector.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/JsonStringPortable.h"
#include "platform/pellum/Serializable.h"

#include <cstddef>

namespace Vexaro {

class DataFrameVector : public CheckedVector<DataFrame>,
                        public Serializable,
                        public Identifiable,
                        public JSON::StringPortable {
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
  WString toString() const override;
  // The JSON array of the frames' table documents (see JsonFrames.h).
  WString toJsonVectorString() const;
  // The list document: "objectType" "dataFrameVector", the list's name and
  // "frames", the array of the frames' table documents.
  WString toJson() const override;
  // Becomes the frames of a list document, of an array of table documents,
  // or of a document whose "data" object holds table documents under the
  // frames' names (read in the order of the names); a text that is none of
  // these throws and changes nothing. The list's name stays.
  void fromJsonString(const WString& json) override;
  // The UTF-8 file of the list document, written or read.
  void load(const WString& path) override;
  void save(const WString& path) const override;
};

}  // namespace Vexaro
