#pragma once
// The steps of a long fit (epochs, rounds, trees, iterations, blocks of a
// neighbour search): at each one the fit ends when a stop was requested
// (platform/os/StopRequest.h), and tells how far it is to whoever watches
// the work of its thread (platform/os/ProgressWatch.h). A loop inside an
// engine that is called in one piece (one OpenCV tree or k-means start,
// one XGBoost round) is read between those calls only.

#include <cstddef>
#include <stdexcept>

namespace Vexaro {

// A fit ended because a stop was requested. Not one of the library's own
// failures (Vexaro::Exception): what tries a fit and goes on when it fails
// lets this one through.
class FitStopped : public std::runtime_error {
 public:
  FitStopped();
};

// Throws FitStopped when a stop was requested.
void stopFitIfRequested();

// A step of a fit: stopFitIfRequested, then the progress told. step names
// the kind of the steps ("epoch", "round", "tree", "learner", "iteration",
// "query row", "merge", "k-means start", "trial", "likelihood
// evaluation"); done counts those done, total those the fit takes at most
// (0: not known beforehand).
void fitStep(const char* step, std::size_t done, std::size_t total);

}  // namespace Vexaro
