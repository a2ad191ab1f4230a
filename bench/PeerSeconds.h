// Running a peer program beside a benchmark: the peer prints its own time in
// seconds first, and the benchmark reports that time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

// The seconds the peer printed, or 0 when it could not be run or printed none.
inline double peerSeconds(const std::string& command) {
  double seconds = 0;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = 0;
    ::pclose(pipe);
  }
  return seconds > 0 ? seconds : 0;
}

// A manual-time benchmark whose one iteration takes the peer's own time;
// `failure` is the error shown when the peer did not run.
inline void reportPeerTime(benchmark::State& state, const std::string& command,
                           const char* failure) {
  for (auto _ : state) {
    const double seconds = peerSeconds(command);
    if (seconds <= 0) {
      state.SkipWithError(failure);
      break;
    }
    state.SetIterationTime(seconds);
  }
}
