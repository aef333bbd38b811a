"""Speed of normalize in this tree beside an earlier commit, in the same run.

Builds bench/normalize_bench (Release) from the working tree and from a
commit (exported with `git archive`, so the working tree is left alone),
then runs the two in turn, A B A B ..., and prints for every figure the best
of the runs of each build and their ratio. The machine may drift during the
runs; taking turns lets both builds see the same drift.

    python3 bench/compare.py [--ref COMMIT] [--runs N] [--corpus FILE] [--rounds R]

COMMIT defaults to the merge base of HEAD and main. Optionally --dump
compares what both builds write for every preset on the corpus and prints how
many paragraphs differ (readings change between commits; the speed is
measured all the same); with --same-output a difference stops the run.
--cases does the same on a second text, one text a line: every cell of the
case tables under tests/cases/ and of the judged sets beside the corpus,
and generated adversarial texts (random runs of digits, marks, letters and
the pieces of numbers, dates, units and addresses the passes look for, and
long repeats of them).
Both builds take PCRE2 and utf8proc from this tree (third_party/), so an
older commit builds without the system libraries it once linked.
"""

from __future__ import annotations

import argparse
import filecmp
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIGURE = re.compile(r"^\s+(\S.*?)\s+([0-9.]+) MB/s(?:.*speed-up ([0-9.]+)x)?")


def run(*command: str | os.PathLike, cwd: Path | None = None) -> str:
    return subprocess.run(command, cwd=cwd, check=True, text=True, capture_output=True).stdout


def build(source: Path, build_dir: Path) -> Path:
    run("cmake", "-S", source, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
        "-DORVELA_BUILD_BENCH=ON", "-DORVELA_BUILD_TESTS=OFF", "-DORVELA_BUILD_EXTENSION=OFF")
    run("cmake", "--build", build_dir, "--target", "normalize_bench")
    return build_dir / "normalize_bench"


def figures(output: str) -> dict[str, float]:
    found: dict[str, float] = {}
    section = ""
    for line in output.splitlines():
        if line and not line.startswith(" "):
            section = line.split(",")[0].rstrip(":")
        match = FIGURE.match(line)
        if not match:
            continue
        name, rate, speedup = match.groups()
        label = name.rstrip(":") if "thread" in name else f"{section}: {name}"
        found[f"{label} (MB/s)"] = float(rate)
        if speedup:
            found[f"{label} (speed-up)"] = float(speedup)
    return found


# Pieces the passes look for, joined at random into adversarial texts.
PIECES = ["12;", "id=1&", "[12]", "1-й ", "(1", "1.", "2020 р.", "вул. ", "ст. ", "м. ", "10:00", "5 кг",
          "1,5", "І", "XIV", "+380", "www.", "http://", "тис.", "грн", " у ", " в ", "пн", "Пн-Пт", "№ 5",
          "1/2", "°C", "км/год", "-5", "...", "т.зв.", "$", "€", "%", "—", "«", "»", "'", "’", "2.0", "ISBN",
          "UTC", "e5", "0x1F", "@", "#", "A1", "ДСТУ", "ЄС", "кв.", "½", "×", "²", "ч.", "р-н", "с-ще"]
LETTERS = list("0123456789 .,;:-–—/()%+№°'’\"«»$€₴#&=@?!\tабвгґдеєжзиіїйклмнопрстуфхцчшщьюя"
               "АБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯabcdxyzABCXYZ")


def case_texts(path: Path) -> None:
    """Writes the case-table cells and adversarial texts, one a line."""
    texts = []
    tables = sorted((ROOT / "tests" / "cases").rglob("*.tsv")) + sorted((ROOT.parent / "shared" / "cases").glob("*.tsv"))
    for table in tables:
        for line in table.read_text(encoding="utf-8").splitlines():
            texts.extend(cell for cell in line.split("\t") if cell and not cell.startswith("#"))
    rng = random.Random(35)
    for n in range(4000):
        size = rng.randint(1, 60)
        source = PIECES if n % 2 else LETTERS
        texts.append("".join(rng.choice(source) for _ in range(size if n % 2 else 3 * size)))
    texts.extend(piece * 300 for piece in PIECES)
    path.write_text("\n".join(dict.fromkeys(t.replace("\n", " ") for t in texts)) + "\n", encoding="utf-8")


def compare_dumps(builds: dict[str, Path], text: str) -> bool:
    """Dumps every preset's output of `text` from both builds; prints how
    many lines differ; whether all are the same."""
    dirs = {}
    for name, binary in builds.items():
        dirs[name] = Path(tempfile.mkdtemp(prefix="orvela-dump-"))
        run(binary, "--dump", dirs[name], text)
    a, b = dirs.values()
    files = sorted(p.name for p in a.iterdir())
    same = [filecmp.cmp(a / f, b / f, shallow=False) for f in files]
    for f, s in zip(files, same):
        if s:
            print(f"output {f} ({Path(text).name}): identical")
            continue
        old_lines = (a / f).read_text(encoding="utf-8").splitlines()
        new_lines = (b / f).read_text(encoding="utf-8").splitlines()
        changed = sum(x != y for x, y in zip(old_lines, new_lines)) + abs(len(old_lines) - len(new_lines))
        print(f"output {f} ({Path(text).name}): {changed} of {len(new_lines)} lines read differently")
    return all(same)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ref", help="the earlier commit (default: merge base of HEAD and main)")
    parser.add_argument("--runs", type=int, default=3, help="runs of each build (default 3)")
    parser.add_argument("--corpus", default=str(ROOT.parent / "shared" / "corpus" / "uk-real.txt"))
    parser.add_argument("--rounds", default="1", help="rounds over the corpus in one run")
    parser.add_argument("--dump", action="store_true", help="also compare the outputs and count the differences")
    parser.add_argument("--cases", action="store_true",
                        help="also compare the outputs on the case tables and adversarial texts")
    parser.add_argument("--same-output", action="store_true",
                        help="with --dump or --cases, stop when the outputs differ")
    args = parser.parse_args()

    ref = args.ref or run("git", "merge-base", "HEAD", "main", cwd=ROOT).strip()
    ref = run("git", "rev-parse", ref, cwd=ROOT).strip()
    work = Path(tempfile.gettempdir()) / f"orvela-bench-{ref[:12]}"
    if not (work / "CMakeLists.txt").exists():
        work.mkdir(parents=True, exist_ok=True)
        archive = subprocess.run(["git", "archive", ref], cwd=ROOT, check=True, capture_output=True).stdout
        subprocess.run(["tar", "-x", "-C", work], input=archive, check=True)
    # Both builds run this tree's benchmark (it uses the public interface
    # only), so that they print the same figures measured the same way.
    shutil.copyfile(ROOT / "bench" / "normalize_bench.cpp", work / "bench" / "normalize_bench.cpp")
    shutil.copyfile(ROOT / "cmake" / "dependencies.cmake", work / "cmake" / "dependencies.cmake")
    shutil.rmtree(work / "third_party", ignore_errors=True)
    shutil.copytree(ROOT / "third_party", work / "third_party")
    builds = {
        f"ref {ref[:10]}": build(work, work / "build-bench"),
        "this tree": build(ROOT, ROOT / "build" / "bench-release"),
    }

    same = True
    if args.dump:
        same = compare_dumps(builds, args.corpus) and same
    if args.cases:
        cases = Path(tempfile.mkdtemp(prefix="orvela-cases-")) / "cases.txt"
        case_texts(cases)
        same = compare_dumps(builds, str(cases)) and same
    if args.same_output and not same:
        return 1

    best: dict[str, dict[str, float]] = {name: {} for name in builds}
    for _ in range(args.runs):
        for name, binary in builds.items():
            for label, value in figures(run(binary, args.corpus, args.rounds)).items():
                best[name][label] = max(value, best[name].get(label, 0.0))

    old, new = best.values()
    names = list(builds)
    print(f"best of {args.runs} runs each, taken in turn; corpus {args.corpus}")
    print(f"  {'figure':<46} {names[0]:>16} {names[1]:>12} {'ratio':>7}")
    for label in dict.fromkeys([*old, *new]):
        a, b = old.get(label), new.get(label)
        ratio = f"{b / a:6.2f}x" if a and b else "      -"
        fa = f"{a:16.2f}" if a is not None else f"{'-':>16}"
        fb = f"{b:12.2f}" if b is not None else f"{'-':>12}"
        print(f"  {label:<46} {fa} {fb} {ratio}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
