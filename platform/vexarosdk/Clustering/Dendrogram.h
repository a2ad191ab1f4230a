#pragma once
// The drawing of a merging history: the leaves along the axis at positions
// 1, 2, ... (depth first, the first cluster of each merge before the
// second) and the segments that join them at their merge heights. With
// numLeaves below the number of points only the last numLeaves - 1 merges
// are drawn, and each leaf stands for the cluster that the earlier merges
// formed.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringExportable.h"
#include "platform/vexarosdk/NamedObject.h"

#include <vector>

namespace Vexaro::Clustering::Hierarchical {

struct Merge;

class Dendrogram : public NamedObject, public StringExportable {
 public:
  VEXARO_NAMED_AS(Dendrogram)
  // merges over n points (numbered as in the merging history); numLeaves
  // 0 stands for all points, else it lies within 1 and n.
  Dendrogram(std::size_t n, const std::vector<Merge>& merges, int numLeaves);

  // Columns "position" (1, 2, ...) and "label": the row number (from 1) of
  // a leaf of one point, else its number of points in parentheses.
  const DataFrame& getAxisLabels() const { return axisLabels_; }
  // Columns "x0", "y0", "x1", "y1": per drawn merge, the rise from the
  // first cluster, the bar across and the rise from the second.
  const DataFrame& getDendrogramSegments() const { return segments_; }
  // The row numbers (from 1, increasing) under the leaf at a position;
  // a position outside the axis throws.
  IntVector getDendrogramLeafMembers(int position) const;
  // The axis labels, then the segments.
  DataFrameVector toDataFrameVector() const;
  WString toString() const override;

 private:
  DataFrame axisLabels_;
  DataFrame segments_;
  std::vector<IntVector> leafMembers_;
};

}  // namespace Vexaro::Clustering::Hierarchical
