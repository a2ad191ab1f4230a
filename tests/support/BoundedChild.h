#pragma once
// Runs a piece of work in a child process within bounds: a deadline, after
// which the child is ended (SIGALRM), so that work that hangs fails its
// test instead of never ending; and a file-size limit (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so that a write past it fails with EFBIG) that holds for
// the child alone. The bounds hold across exec, so work may also run a
// program.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::test {

struct ChildBounds {
  unsigned deadlineSeconds = 2;
  rlim_t fileSizeLimit = RLIM_INFINITY;
};

struct ChildEnd {
  bool exited = false;    // false: it ended by a signal, or could not be made
  bool timedOut = false;  // it was ended at its deadline
  int exitStatus = -1;
  // What the child wrote to its standard output (a pipe: no file-size
  // limit bounds it), then the report work set.
  std::string output;
};

// work returns the child's exit status and may set a report. An exception
// that leaves it ends the child with status 2, its text the report.
inline ChildEnd runBounded(const std::function<int(std::string& report)>& work,
                           const ChildBounds& bounds = {}) {
  ChildEnd end;
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return end;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return end;
  }
  if (child == 0) {
    ::alarm(bounds.deadlineSeconds);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bounds.fileSizeLimit, bounds.fileSizeLimit};
    if (bounds.fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    ::dup2(channel[1], STDOUT_FILENO);
    std::string report;
    int status = 2;
    try {
      status = work(report);
    } catch (const std::exception& e) {
      report = e.what();
    } catch (...) {
      report = "an exception";
    }
    std::fflush(nullptr);
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(STDOUT_FILENO, report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(status);
  }
  ::close(channel[1]);
  char block[4096];
  for (ssize_t n; (n = ::read(channel[0], block, sizeof block)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    end.output.append(block, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return end;
  end.exited = WIFEXITED(status);
  end.exitStatus = end.exited ? WEXITSTATUS(status) : -1;
  end.timedOut = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
  return end;
}

// The program run with the arguments within the bounds; its exit status
// and standard output.
inline ChildEnd runProgramBounded(const std::string& program, std::vector<std::string> arguments,
                                  const ChildBounds& bounds = {}) {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return runBounded(
      [&](std::string&) {
        ::execv(program.c_str(), argv.data());
        return 127;
      },
      bounds);
}

}  // namespace kelvo::test
