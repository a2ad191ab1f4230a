#pragma once
// Statistics of values by group. A list's groups are given by one group
// number per value; the result holds one value per distinct group number,
// ascending. A frame's groups are given by a frame of key columns with one
// row per row of data: rows whose keys read as the same texts form a group,
// the groups in order of first appearance; the result holds one row per
// group, its key columns first, then the statistic of each numeric column of
// data under its name. Unequal lengths, and a key frame without columns,
// throw Vexaro::Exception.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

Vector groupMax(const Vector& values, const IntVector& groups);
Vector groupMean(const Vector& values, const IntVector& groups);
Vector groupMedian(const Vector& values, const IntVector& groups);
Vector groupMin(const Vector& values, const IntVector& groups);
Vector groupStandardDeviation(const Vector& values, const IntVector& groups);

DataFrame groupMax(const DataFrame& data, const DataFrame& keys);
DataFrame groupMean(const DataFrame& data, const DataFrame& keys);
DataFrame groupMedian(const DataFrame& data, const DataFrame& keys);
DataFrame groupMin(const DataFrame& data, const DataFrame& keys);
DataFrame groupStandardDeviation(const DataFrame& data, const DataFrame& keys);

}  // namespace Vexaro::Util
