"""Whole processes measured side by side for the bench/compare-* scripts:
each run pinned to one core (BENCH_CORE, default 0), its wall time and its
peak resident memory (GNU time, scripts/install-reference-tools) taken; the sides alternate in pairs after one
unmeasured pair, so that a slow spell of the machine falls on both, and the
medians of each side and of the per-pair ratios are reported."""
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def measured_run(command):
    """Runs one process pinned to a core; returns (wall seconds, peak resident
    MiB), the peak as GNU time reports it."""
    core = ["taskset", "-c", os.environ.get("BENCH_CORE", "0")] if shutil.which("taskset") else []
    with tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        finished = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + core + command,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seconds = time.perf_counter() - start
        if finished.returncode != 0:
            raise SystemExit(f"{' '.join(command)} failed with exit status {finished.returncode}")
        return seconds, int(peak.read().split()[-1]) / 1024  # KiB


def compare(subject, peer, pairs):
    """subject and peer are (name, command) pairs; runs them in pairs and prints
    the medians of time and peak memory of each side, the first (unmeasured)
    run of each, and the medians of the per-pair ratios subject / peer."""
    sides = [subject, peer]
    first = {name: measured_run(command) for name, command in sides}
    seconds = {name: [] for name, _ in sides}
    memory = {name: [] for name, _ in sides}
    for _ in range(pairs):
        for name, command in sides:
            s, m = measured_run(command)
            seconds[name].append(s)
            memory[name].append(m)
    for name, _ in sides:
        print(f"{name:28} median {statistics.median(seconds[name]):8.3f} s"
              f"  peak {statistics.median(memory[name]):7.1f} MiB"
              f"  (first run {first[name][0]:.3f} s, {first[name][1]:.1f} MiB)")
    a, b = subject[0], peer[0]
    time_ratio = statistics.median(x / y for x, y in zip(seconds[a], seconds[b]))
    memory_ratio = statistics.median(x / y for x, y in zip(memory[a], memory[b]))
    print(f"{a} / {b}: time {time_ratio:.2f}, peak memory {memory_ratio:.2f}"
          f" (medians of {pairs} paired runs)")
    return time_ratio, memory_ratio


def host_program(build, script):
    """The example host of the build folder; ends the script when it is not built."""
    host = os.path.join(build, "examples", "host", "kelvo")
    if not os.access(host, os.X_OK):
        raise SystemExit(f"{script}: build {host} first")
    return host
