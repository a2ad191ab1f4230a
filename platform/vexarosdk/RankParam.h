#pragma once
// The start and step of a rank binning: the first bin starts at start and
// every bin is step wide.

namespace Vexaro::Binning {

struct RankParam {
  double start = 0.0;
  double step = 0.0;
};

}  // namespace Vexaro::Binning
