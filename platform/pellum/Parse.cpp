/*
 * Reads each container by default-constructing it and letting its own fromJsonString fill it, so
 * the accepted forms are decided in the container types and an exception thrown there reaches the
 * caller unchanged.
 */
#include "platform/pellum/Parse.h"

namespace Vexaro::Parse {
namespace {

template <typename C>
C parsed(const WString& text) {
  C result;
  result.fromJsonString(text);
  return result;
}

}  // namespace

DataFrame toDataFrame(const WString& text) { return parsed<DataFrame>(text); }
DataFrameVector toDataFrameVector(const WString& text) { return parsed<DataFrameVector>(text); }
IntVector toIntVector(const WString& text) { return parsed<IntVector>(text); }
Matrix toMatrix(const WString& text) { return parsed<Matrix>(text); }
StringVector toStringVector(const WString& text) { return parsed<StringVector>(text); }
Vector toVector(const WString& text) { return parsed<Vector>(text); }

}  // namespace Vexaro::Parse
