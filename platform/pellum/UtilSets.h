#pragma once
// Set operations over lists, distinct elements, joining into text and
// replacing values. A set result holds each value once, in the order of its
// first appearance (a's before b's), or ascending when sorted is set; merge
// keeps every value of both lists.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Util {

IntVector vectorUnion(const IntVector& a, const IntVector& b, bool sorted = false);
Vector vectorUnion(const Vector& a, const Vector& b, bool sorted = false);
StringVector vectorUnion(const StringVector& a, const StringVector& b, bool sorted = false);
IntVector intersection(const IntVector& a, const IntVector& b, bool sorted = false);
Vector intersection(const Vector& a, const Vector& b, bool sorted = false);
StringVector intersection(const StringVector& a, const StringVector& b, bool sorted = false);
IntVector difference(const IntVector& a, const IntVector& b, bool sorted = false);
Vector difference(const Vector& a, const Vector& b, bool sorted = false);
StringVector difference(const StringVector& a, const StringVector& b, bool sorted = false);
IntVector symmetricDifference(const IntVector& a, const IntVector& b, bool sorted = false);
Vector symmetricDifference(const Vector& a, const Vector& b, bool sorted = false);
StringVector symmetricDifference(const StringVector& a, const StringVector& b, bool sorted = false);
IntVector merge(const IntVector& a, const IntVector& b, bool sorted = false);
Vector merge(const Vector& a, const Vector& b, bool sorted = false);
StringVector merge(const StringVector& a, const StringVector& b, bool sorted = false);

// The distinct values in order of first appearance; a column's as a
// one-column frame of the same name.
DataFrame uniqueElements(const DataFrameColumn& column);
IntVector uniqueElements(const IntVector& values);
Vector uniqueElements(const Vector& values);
StringVector uniqueElements(const StringVector& values);

// Every distinct element of x (compared as texts) is an element of y.
bool uniqueElementsOfXexistInY(const DataFrameColumn& x, const DataFrameColumn& y);

// The values as texts with the separator between them, each enclosed in
// quote when given.
WString join(const IntVector& values, const WString& separator);
WString join(const IntVector& values, const WString& separator, const WString& quote);
WString join(const Vector& values, const WString& separator);
WString join(const Vector& values, const WString& separator, const WString& quote);
WString join(const StringVector& values, const WString& separator);
WString join(const StringVector& values, const WString& separator, const WString& quote);

// Every occurrence of from replaced by to (a NaN from replaces NaN values).
IntVector replace(const IntVector& values, int from, int to);
Vector replace(const Vector& values, double from, double to);
StringVector replace(const StringVector& values, const WString& from, const WString& to);

// The text reads as NaN ("nan" in any letter case).
bool isNaN(const WString& text);

}  // namespace Vexaro::Util
