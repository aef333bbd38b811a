"""Runs a GoogleTest binary as a few processes, one a core, each running its
share of the tests (GoogleTest's own sharding), and prints a short summary:
the count of tests passed, failed and skipped, why the skipped ones skipped,
and the output of each failed test. Starting one process per test (as CTest
does) costs far more than the tests themselves.

Usage: python tools/cpp_tests.py BINARY [GTEST ARGUMENTS...]
  e.g. python tools/cpp_tests.py build/ctest/orvela_tests --gtest_filter='Cases/*'
Each process's whole output goes to BINARY's folder, tests-<index>.log.
Environment:
  ORVELA_TEST_JOBS     the number of processes (default: the cores this process may use);
  ORVELA_TEST_TIMEOUT  seconds one test may run: a test still running then
                       fails, and its process is stopped (default: no limit
                       here; the test binary itself stops a test past that
                       much processor time, 30 s unless set,
                       tests/cpp/watchdog.cpp).
The environment is passed on, so a sanitizer's options reach the tests.
Exits with 0 when every test listed ran and passed or skipped."""

import collections
import os
import pathlib
import re
import subprocess
import sys
import threading
import time

RUN = re.compile(r"^\[ RUN      \] (\S+)$")
# A test's result line; a failed parameterised test adds ", where GetParam() = ..."
RESULT = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] (\S+?),? .*\(\d+ ms\)$")


class Shard:
    """One process running the tests of one shard, read line by line as it runs."""

    def __init__(self, binary, args, index, total):
        self.log_path = binary.parent / f"tests-{index}.log"
        env = dict(os.environ, GTEST_TOTAL_SHARDS=str(total), GTEST_SHARD_INDEX=str(index))
        self.process = subprocess.Popen([str(binary), *args], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, errors="replace")
        self.results = {}          # test name -> OK, FAILED or SKIPPED
        self.output = {}           # test name -> the lines it printed
        self.running = None        # (test name, when it started) while one runs
        self.timed_out = None
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        with open(self.log_path, "w", encoding="utf-8") as log:
            for line in self.process.stdout:
                log.write(line)
                line = line.rstrip("\n")
                if match := RUN.match(line):
                    self.running = (match[1], time.monotonic())
                    self.output[match[1]] = []
                elif self.running and (match := RESULT.match(line)) and match[2] == self.running[0]:
                    self.results[match[2]] = match[1]
                    self.running = None
                elif self.running:
                    self.output[self.running[0]].append(line)

    def check_time(self, limit):
        running = self.running
        if running and limit and time.monotonic() - running[1] > limit and self.process.poll() is None:
            self.timed_out = running[0]
            self.process.kill()


def listed(binary, args):
    """The names of the tests the arguments select, in the binary's order."""
    lines = subprocess.run([str(binary), *args, "--gtest_list_tests"], capture_output=True, text=True,
                           check=True).stdout.splitlines()
    names, suite = [], ""
    for line in lines:
        if not line.strip() or line.startswith("Running main()"):
            continue
        if not line.startswith(" "):
            suite = line.split()[0]
        else:
            names.append(suite + line.split()[0])
    return names


def skip_reason(lines):
    """The message of a skipped test: what follows GoogleTest's "Skipped" line."""
    for number, line in enumerate(lines):
        if line.endswith(": Skipped") and number + 1 < len(lines):
            return lines[number + 1].strip()
    return "no reason given"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = pathlib.Path(sys.argv[1]).resolve()
    args = sys.argv[2:]
    expected = listed(binary, args)
    jobs = int(os.environ.get("ORVELA_TEST_JOBS") or len(os.sched_getaffinity(0)))
    jobs = max(1, min(jobs, len(expected)))
    limit = float(os.environ.get("ORVELA_TEST_TIMEOUT") or 0)

    shards = [Shard(binary, args, index, jobs) for index in range(jobs)]
    while any(shard.process.poll() is None for shard in shards):
        for shard in shards:
            shard.check_time(limit)
        time.sleep(0.2)
    for shard in shards:
        shard.reader.join()

    results, output = {}, {}
    for shard in shards:
        results.update(shard.results)
        output.update(shard.output)
    counts = collections.Counter(results.values())
    failed = [name for name, result in results.items() if result == "FAILED"]
    for name in failed:
        print(f"FAILED {name}:", *output[name], sep="\n  ")
    problems = []
    for shard in shards:
        if shard.timed_out:
            problems.append(f"{shard.timed_out} ran longer than ORVELA_TEST_TIMEOUT={limit:g} s and was stopped")
            failed.append(shard.timed_out)
        elif shard.running:
            name = shard.running[0]
            problems.append("\n  ".join([f"{name} ended its process with status {shard.process.returncode} "
                                         f"(its log: {shard.log_path}):", *output[name][-40:]]))
            failed.append(name)
        elif shard.process.returncode != 0 and "FAILED" not in shard.results.values():
            problems.append(f"a process exited with status {shard.process.returncode} (its log: {shard.log_path})")
    unrun = [name for name in expected if name not in results and name not in failed]
    if unrun:
        problems.append(f"{len(unrun)} of {len(expected)} tests did not run (the first: {unrun[0]})")

    print(f"C++: {counts['OK']} passed, {len(failed)} failed, {counts['SKIPPED']} skipped "
          f"({len(expected)} tests in {jobs} process{'es' if jobs > 1 else ''})")
    reasons = collections.Counter(skip_reason(output[name]) for name, result in results.items()
                                  if result == "SKIPPED")
    if reasons:
        print("  skipped: " + "; ".join(f"{count} {reason}" for reason, count in reasons.most_common()))
    for problem in problems:
        print(problem)
    sys.exit(1 if failed or problems else 0)


if __name__ == "__main__":
    main()
