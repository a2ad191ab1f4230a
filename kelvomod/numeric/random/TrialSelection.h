#pragma once
// The selection of the trial whose stream (TrialStreams) gives the fresh
// uniforms of the draws in a loop over the trials of a block. It lasts as
// long as the TrialSelection; then the selection made before it holds
// again, so that a draw that selects no trial (RANDARRAY) takes the run's
// stream, not the stream of the trial that some loop selected last.

#include "kelvomod/numeric/random/TrialStreams.h"

#include <cstdint>

namespace kelvo {

class TrialSelection {
 public:
  // Without trial streams (null) selecting does nothing.
  explicit TrialSelection(TrialStreams* streams)
      : streams_(streams), kept_(streams ? streams->selected() : 0) {}
  ~TrialSelection() {
    if (streams_) streams_->select(kept_);
  }
  TrialSelection(const TrialSelection&) = delete;
  TrialSelection& operator=(const TrialSelection&) = delete;

  // Trial j of the block being evaluated (1-based) gives the fresh uniforms
  // from now on.
  void select(std::int32_t j) const {
    if (streams_) streams_->select(j);
  }

 private:
  TrialStreams* streams_;
  std::int32_t kept_;
};

}  // namespace kelvo
