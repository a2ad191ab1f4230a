#pragma once
// One line of progress on the standard error, rewritten in place, for a
// person watching a long run: shown only when the standard error is a
// terminal and the user did not ask for quiet (--quiet), and cleared when
// the run is over so that nothing of it stays between the results.

#include <chrono>
#include <string>

namespace kelvo::host {

class ProgressLine {
 public:
  explicit ProgressLine(bool quiet);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows the text followed by the time elapsed since the line was made.
  void show(const std::string& text);
  bool shown() const { return enabled_; }
  // Takes the line away, before results are printed.
  void clear();

 private:
  bool enabled_;
  bool written_ = false;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace kelvo::host
