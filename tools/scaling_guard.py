"""The scaling guard: fails when the time of a call grows faster than its
text, on every family of long single-line texts (bench/families.hpp: the
sweep's families, lists of counts and counted nouns, long numbers written
in groups, and every row of tests/cases/pathological.tsv), each at 64 KB and
at 512 KB,
- through the C++ core: bench/scaling_guard.cpp, built here, under every
  preset and one set of other choices, flag_uncertain, split_sentences,
  tokenize and the stand-alone passes;
- through Python: normalize, normalize_preset (the other three presets),
  flag_uncertain, split_sentences and tokenize of the installed module.

What it measures: the processor time of the calling thread (not wall time:
other processes on the machine do not count), the best of three runs at
the small size and of up to three at the large, each run repeating a fast
call until it lasts 10 ms; memory a call frees is kept for the next call, so
that page faults, the kernel's work, do not weigh on the large texts alone.
A family fails when the large call takes more than 3 times the size ratio
(3 x 8 = 24) times the small one, when a call crashes (every measure runs in
a child process of its own), or when a call passes its cap: processor time
over twice that limit (a ratio of 48), or 10 s for any one call, so a
quadratic family fails within seconds instead of running for minutes. A
family that fails under the default preset is not measured further; a
measure that fails on its ratio alone is taken again at the end, alone, and
the best times of both stand.

Why it cannot pass by luck: noise on a loaded machine (shared caches,
interrupts, clock speed) only ever adds processor time. The least of three
small runs is the least inflated, so noise can make a linear family fail,
which the reruns absorb, but it cannot take a quadratic family's large run
below its own work: quadratic time has a ratio near 64, over 2.5 times the
limit. The limit leaves room for calls bound by memory rather than work:
the uncertainty report on "a." repeated (a span every two bytes) costs more
a byte as its tables outgrow the caches, 16 to 20 times alone, up to 25
with seven other measures running. Why time and not a count of work: the quadratic
walks found so far were hand-written byte loops (a scan back over the text
from every count, a run up to the next space taken and hashed after every
number), which a count of the bytes handed to the regex engine does not see.

Usage: python tools/scaling_guard.py [--source DIR] [--python PYTHON] [--jobs N]
           [--only TEXT] [--small BYTES] [--large BYTES] [--limit FACTOR] [--cap SECONDS]
--source: the tree whose core is built (default: this one) into
DIR/build/guard; --python: the interpreter with the module installed
(default: this one); --only: the families whose name holds TEXT. The corpus
families read $ORVELA_CORPUS, else ../shared/corpus/uk-real.txt beside the
tree; with ORVELA_REQUIRE_CORPUS set, a missing corpus fails. ORVELA_WERROR
is passed to the build. Prints a line a measure, the failures again at the
end of each stage; exits 1 when anything failed.
"""

import argparse
import os
import pathlib
import signal
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent.parent

# glibc keeps the memory a call frees for the next call (as the driver's
# mallopt does), and Python's objects are taken from it too, not from arenas
# of their own: otherwise every large block is mapped afresh, and its page
# faults outweigh the work of a fast call on the large text.
MALLOC_ENV = {"MALLOC_MMAP_THRESHOLD_": str(32 << 20), "MALLOC_TRIM_THRESHOLD_": str(2**31 - 1),
              "PYTHONMALLOC": "malloc"}

RUN = 0.01  # seconds a timed run lasts at least


def build_tools():
    """cmake and ninja from the interpreter's cmake and ninja packages, as
    tools/test.sh finds them, else from PATH."""
    try:
        import cmake
        import ninja

        return os.path.join(cmake.CMAKE_BIN_DIR, "cmake"), os.path.join(ninja.BIN_DIR, "ninja")
    except ImportError:
        return "cmake", "ninja"


def build_driver(source, jobs):
    cmake, ninja = build_tools()
    build = source / "build" / "guard"
    werror = os.environ.get("ORVELA_WERROR", "OFF")
    configure = [cmake, "-S", str(source), "-B", str(build), "-G", "Ninja", f"-DCMAKE_MAKE_PROGRAM={ninja}",
                 "-DCMAKE_BUILD_TYPE=Release", "-DORVELA_BUILD_BENCH=ON", "-DORVELA_BUILD_TESTS=OFF",
                 "-DORVELA_BUILD_EXTENSION=OFF", f"-DORVELA_WERROR={werror}"]
    for command in (configure, [cmake, "--build", str(build), "-j", str(jobs), "--target", "scaling_guard"]):
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode != 0:
            print(done.stdout)
            sys.exit(f"scaling guard: the build failed: {' '.join(command)}")
    return build


def corpus_path(source):
    path = pathlib.Path(os.environ.get("ORVELA_CORPUS") or source.parent / "shared" / "corpus" / "uk-real.txt")
    if not path.is_file() and os.environ.get("ORVELA_REQUIRE_CORPUS"):
        sys.exit(f"scaling guard: no corpus at {path} (ORVELA_REQUIRE_CORPUS is set)")
    return path


# --- the Python stage -----------------------------------------------------------


def python_entries(orvela):
    entries = [("normalize", orvela.normalize)]
    for preset in ("tts_friendly", "conservative", "search_indexing"):
        entries.append((f"normalize_preset {preset}", lambda t, p=preset: orvela.normalize_preset(t, p)))
    entries += [("flag_uncertain", orvela.flag_uncertain), ("split_sentences", orvela.split_sentences),
                ("tokenize", orvela.tokenize)]
    return entries


def alarm_after(seconds):
    """SIGPROF, whose default action ends the process, after `seconds` more
    seconds of processor time; 0 clears it."""
    signal.setitimer(signal.ITIMER_PROF, seconds)


def best_per_call(call, text, runs, reps, cap, out, size, enough=0.0):
    best = float("inf")
    for _ in range(runs):
        if best <= enough:
            break
        os.write(out, f"cap {size} {cap:.6f}\n".encode())
        alarm_after(cap * reps + 0.02)
        begin = time.thread_time()
        for _ in range(reps):
            call(text)
        best = min(best, (time.thread_time() - begin) / reps)
        alarm_after(0)
        os.write(out, f"{size} {best:.9f}\n".encode())
    return best


def measure(call, small, large, ratio, limit, cap, out):
    """The child's side, as bench/scaling_guard.cpp measures: a warm call,
    the small size, then the large one, each result a line on `out`."""
    signal.signal(signal.SIGPROF, signal.SIG_DFL)
    os.write(out, f"cap small {cap:.6f}\n".encode())
    alarm_after(cap)
    begin = time.thread_time()
    call(small)
    warm = max(time.thread_time() - begin, 1e-7)
    alarm_after(0)
    reps = int(min(max(-(-RUN // warm), 1), 10000))
    t_small = best_per_call(call, small, 3, reps, cap, out, "small")
    bound = limit * ratio * t_small
    best_per_call(call, large, 3, max(1, -(-reps // int(ratio))), min(cap, 2 * bound), out, "large", bound)


def judge(said, status, ratio, limit, cap, before=None):
    """(verdict, line, best times) from what a child wrote and how it
    ended: "pass", "ratio" (failed on its ratio alone: measured again at the
    end) or "fail" (a crash, an exception, a call past its cap). `before`:
    the best times of an earlier measure, to be bettered."""
    times, caps = {}, {}
    for line in said.splitlines():
        words = line.split()
        if words[0] == "error":
            return "fail", f"FAIL  raised {words[1]}", None
        if words[0] == "cap":
            caps[words[1]] = float(words[2])
        else:
            times[words[0]] = float(words[1])
    if os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGPROF:
        size = "large" if "small" in times else "small"
        why = " (a ratio over twice the limit)" if size == "large" and caps[size] < cap else ""
        return "fail", f"FAIL  a {size} call ran past its cap of {caps[size]:.2f} s{why}", None
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        how = signal.Signals(os.WTERMSIG(status)).name if os.WIFSIGNALED(status) else "an exception"
        return "fail", f"FAIL  crashed ({how}) at the {'large' if 'small' in times else 'small'} size", None
    small, large = (min(a, b) for a, b in zip((times["small"], times["large"]), before or (float("inf"),) * 2))
    ok = large / small <= limit * ratio
    line = f"{'ok  ' if ok else 'FAIL'} {large / small:6.1f}  {small * 1e3:9.2f} ms -> {large * 1e3:9.2f} ms"
    return "pass" if ok else "ratio", line, (small, large)


def python_stage(args):
    import orvela

    inputs = pathlib.Path(args.python_stage)
    skip = set(pathlib.Path(args.failed).read_text(encoding="utf-8").splitlines()) if args.failed else set()
    families = []
    for line in (inputs / "families.tsv").read_text(encoding="utf-8").splitlines():
        index, name = line.split("\t", 1)
        if name in skip:
            continue
        small = (inputs / f"{index}.small").read_text(encoding="utf-8")
        large = (inputs / f"{index}.large").read_text(encoding="utf-8")
        families.append((name, small, large, len(large.encode()) / len(small.encode())))
    entries = python_entries(orvela)
    for _, call in entries:  # the tables a call builds on first use, once here
        for _, small, _, _ in families:
            call(small[:256])
    print(f"scaling guard, Python: {len(families)} families x {len(entries)} entry points"
          f" ({len(skip)} that failed in the core left out)", flush=True)
    # normalize first; a family's other entry points once it has passed
    # there; a ratio over the limit measured again at the end, alone, the
    # best times of both measures kept
    jobs, later, at_once = [(f, 0, None) for f in range(len(families))], [], args.jobs
    running, failures, measures, begin = {}, [], 0, time.monotonic()
    while jobs or running or later:
        if not jobs and not running:
            jobs, later, at_once = later, [], 1
        while jobs and len(running) < at_once:
            f, e, before = jobs.pop(0)
            read, write = os.pipe()
            pid = os.fork()
            if pid == 0:
                os.close(read)
                try:
                    measure(entries[e][1], families[f][1], families[f][2], families[f][3], args.limit, args.cap, write)
                    os._exit(0)
                except BaseException as error:  # noqa: BLE001 - the parent reports it
                    os.write(write, f"error {type(error).__name__}\n".encode())
                    os._exit(1)
            os.close(write)
            running[pid] = (f, e, before, read)
        pid, status = os.wait()
        if pid not in running:
            continue
        f, e, before, read = running.pop(pid)
        measures += 1
        chunks = []
        while chunk := os.read(read, 4096):
            chunks.append(chunk)
        os.close(read)
        verdict, line, best = judge(b"".join(chunks).decode(), status, families[f][3], args.limit, args.cap, before)
        line += f"  python {entries[e][0]}  |  {families[f][0]}" + ("  (measured again)" if before else "")
        if verdict == "ratio" and not before:
            print(f"{line}  (to be measured again)", flush=True)
            later.append((f, e, best))
            continue
        print(line, flush=True)
        if verdict != "pass":
            failures.append(line)
        elif e == 0:
            jobs += [(f, k, None) for k in range(1, len(entries))]
    print(f"scaling guard, Python: {measures} measures in {time.monotonic() - begin:.0f} s; {len(failures)} failed")
    for line in sorted(failures):
        print(f"  {line}")
    return 1 if failures else 0


# --- the whole guard --------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", type=pathlib.Path, default=HERE)
    parser.add_argument("--python", default=sys.executable)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--only", default="")
    parser.add_argument("--small", type=int, default=64 * 1024)
    parser.add_argument("--large", type=int, default=512 * 1024)
    parser.add_argument("--limit", type=float, default=3.0)
    parser.add_argument("--cap", type=float, default=10.0)
    parser.add_argument("--python-stage", help=argparse.SUPPRESS)
    parser.add_argument("--failed", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.python_stage:
        return python_stage(args)

    source = args.source.resolve()
    start = time.monotonic()
    build = build_driver(source, args.jobs)
    print(f"scaling guard: the driver built in {time.monotonic() - start:.0f} s", flush=True)
    driver = [str(build / "scaling_guard"), "--corpus", str(corpus_path(source)), "--small", str(args.small),
              "--large", str(args.large), "--only", args.only]
    failed = build / "failed-families.txt"
    core = subprocess.run(driver + ["--limit", str(args.limit), "--cap", str(args.cap), "--jobs", str(args.jobs),
                                    "--failed-to", str(failed)])
    if core.returncode not in (0, 1):
        return core.returncode
    inputs = build / "inputs"
    subprocess.run(driver + ["--write-inputs", str(inputs)], check=True)
    stage = subprocess.run([args.python, str(pathlib.Path(__file__).resolve()), "--python-stage", str(inputs),
                            "--failed", str(failed), "--jobs", str(args.jobs), "--limit", str(args.limit),
                            "--cap", str(args.cap)],
                           env={**os.environ, **MALLOC_ENV}, cwd=build)
    print(f"scaling guard: {time.monotonic() - start:.0f} s in all;"
          f" core {'passed' if core.returncode == 0 else 'FAILED'}, Python {'passed' if stage.returncode == 0 else 'FAILED'}")
    return 1 if core.returncode or stage.returncode else 0


if __name__ == "__main__":
    sys.exit(main())
