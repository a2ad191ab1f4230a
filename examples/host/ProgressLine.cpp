/*
 * Keeps one elapsed-time line on standard error: show() overwrites it and marks it written, and
 * clear(), which the destructor also runs, erases it only if something was drawn.
 */
#include "examples/host/ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace kelvo::host {

ProgressLine::ProgressLine(bool quiet)
    : enabled_(!quiet && ::isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() { clear(); }

void ProgressLine::clear() {
  // Back to the line's start, and the line cleared.
  if (written_) std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  // With the mark reset, a second clear(), such as the destructor's, erases nothing.
  written_ = false;
}

void ProgressLine::show(const std::string& text) {
  if (!enabled_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::fprintf(stderr, "\r\x1b[K%s, %.1f s", text.c_str(), seconds);
  std::fflush(stderr);
  written_ = true;
}

}  // namespace kelvo::host
