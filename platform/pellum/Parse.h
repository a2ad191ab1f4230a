#pragma once
// Containers read from their JSON texts: a list from an array of numbers or
// texts, a matrix, a frame and a list of frames from the forms their
// toJson members write. A text that is not such a form (ragged rows
// included) throws Vexaro::Exception.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Parse {

DataFrame toDataFrame(const WString& text);
DataFrameVector toDataFrameVector(const WString& text);
IntVector toIntVector(const WString& text);
Matrix toMatrix(const WString& text);
StringVector toStringVector(const WString& text);
Vector toVector(const WString& text);

}  // namespace Vexaro::Parse
