/*
 * Checks that lists, matrices and frames survive a JSON round trip made through the two JSON
 * interfaces. Each value is written as a StringExportable and read as a StringImportable into a
 * default-constructed object of its own class, which the test then compares with the original.
 */
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/JsonStringPortable.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

#include <gtest/gtest.h>

using namespace Vexaro;

namespace {

// Writes an object through its JSON interface and reads the text back into
// a fresh object of the same class through the same interface.
template <typename T>
T throughJsonInterface(const T& original) {
  const JSON::StringExportable& writer = original;
  T copy;
  JSON::StringImportable& reader = copy;
  reader.fromJsonString(writer.toJson());
  return copy;
}

}  // namespace

TEST(JsonStringPortable, ListsFramesAndMatricesRoundTripThroughTheInterface) {
  const StringVector texts{L"a", L"b \"quoted\""};
  EXPECT_EQ(throughJsonInterface(texts), texts);

  const Vector numbers{1.5, -2.0, 3.25};
  EXPECT_EQ(throughJsonInterface(numbers), numbers);

  Matrix matrix(2, 2, 0.0);
  matrix(0, 1) = 4.5;
  matrix(1, 0) = -1.0;
  const Matrix matrixCopy = throughJsonInterface(matrix);
  // The shape is asserted first because the element reads below need a 2 x 2 copy.
  ASSERT_EQ(matrixCopy.getNumRows(), 2);
  ASSERT_EQ(matrixCopy.getNumCols(), 2);
  EXPECT_EQ(matrixCopy(0, 1), 4.5);
  EXPECT_EQ(matrixCopy(1, 0), -1.0);

  DataFrame frame;
  frame.append(Vector{1.0, 2.0});
  const DataFrame frameCopy = throughJsonInterface(frame);
  // Frames are compared by their JSON text, so this covers what that text carries.
  EXPECT_EQ(frameCopy.toJson(), frame.toJson());

  DataFrameVector frames;
  frames.push_back(frame);
  EXPECT_EQ(throughJsonInterface(frames).toJson(), frames.toJson());
}
