"""The README's many-files recipe, run as written on a small tree: every
good file is read in order, line for line, into an output with the mode
open() would give it; a bad file (not UTF-8 after more lines than one batch
holds, unreadable as a folder) is reported and leaves no output, partial or
temporary, beside it; nor does a run stopped with Ctrl-C or SIGTERM."""

import os
import pathlib
import signal
import stat
import subprocess
import sys
import time

import pytest

import orvela

README = pathlib.Path(__file__).resolve().parent.parent.parent / "README.md"

LINES = ["Зустріч 12.05.2024 о 10:30, вхід $5.", "5–10 км", "Ціна: 150 грн.", "", "з 1 по 3 травня"]


def recipe():
    text = README.read_text(encoding="utf-8")
    start = text.index("```python\n", text.index("<!-- read_aloud.py")) + len("```python\n")
    return text[start:text.index("\n```", start)]


def spoken(lines):
    options = orvela.NormalizeOptions("tts_friendly")
    options.range_style = "from_to"
    return "".join(orvela.normalize_with(line, options) + "\n" for line in lines)


def test_the_recipe_reads_a_tree_and_leaves_nothing_of_a_bad_file(tmp_path):
    script = tmp_path / "read_aloud.py"
    script.write_text(recipe(), encoding="utf-8")
    tree = tmp_path / "texts"
    (tree / "sub").mkdir(parents=True)
    good = {
        "a.txt": LINES,
        "sub/b.txt": LINES[::-1],
        "empty.txt": [],
        # One large file: many batches, read by several threads, in order.
        "large.txt": [f"{line} {n}" for n in range(900) for line in LINES[:2]],
    }
    for name, lines in good.items():
        (tree / name).write_text("".join(line + "\n" for line in lines), encoding="utf-8")
    # Fails after its first batches have been read and written.
    (tree / "bad.txt").write_bytes("".join(line + "\n" for line in LINES * 200).encode() + b"\xff\n")
    (tree / "folder.txt").mkdir()
    names = [*good, "bad.txt", "folder.txt"]

    # Outputs are made as open() makes a file: 0o666 less the umask, whatever
    # the temporary file they were written through.
    run = subprocess.run([sys.executable, str(script), *names], cwd=tree, capture_output=True, text=True,
                         preexec_fn=lambda: os.umask(0o027))

    assert run.returncode == 1, run.stderr
    assert run.stdout.split() == list(good)
    assert "bad.txt: 'utf-8' codec can't decode byte 0xff" in run.stderr
    assert "folder.txt: [Errno 21] Is a directory: 'folder.txt'" in run.stderr
    for name, lines in good.items():
        assert (tree / (name + ".spoken")).read_text(encoding="utf-8") == spoken(lines)
        assert stat.S_IMODE((tree / (name + ".spoken")).stat().st_mode) == 0o640
    outputs = sorted(str(path.relative_to(tree)) for path in tree.rglob("*") if path.is_file())
    assert outputs == sorted([*good, "bad.txt"] + [name + ".spoken" for name in good])


# The signal, the stopped run's exit status and what it shows on stderr.
STOPS = [
    (signal.SIGINT, -signal.SIGINT, "KeyboardInterrupt"),  # Ctrl-C: ends by the signal, as Python does
    (signal.SIGTERM, 128 + signal.SIGTERM, ""),  # kill, a service manager stopping it
]


@pytest.mark.parametrize("signum, status, shown", STOPS, ids=["SIGINT", "SIGTERM"])
def test_a_stopped_run_leaves_no_partial_output(tmp_path, signum, status, shown):
    script = tmp_path / "read_aloud.py"
    script.write_text(recipe(), encoding="utf-8")
    # A pipe that never ends: the run can only stop by the interrupt.
    endless = tmp_path / "endless.txt"
    os.mkfifo(endless)
    chunk = "".join(line + "\n" for line in LINES * 100)
    # The child takes Ctrl-C as an interactive run would, even where this test
    # itself was started with SIGINT ignored (a background job of a script).
    run = subprocess.Popen([sys.executable, str(script), endless.name], cwd=tmp_path,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                           preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    deadline = time.monotonic() + 120
    try:
        try:
            with open(endless, "w", encoding="utf-8") as source:  # once the script reads it
                source.write(chunk)
                source.flush()
                run.send_signal(signum)
                while run.poll() is None and time.monotonic() < deadline:
                    source.write(chunk)
                    source.flush()
        except BrokenPipeError:
            pass
        _, stderr = run.communicate(timeout=120)
    finally:
        run.kill()
    assert run.returncode == status, stderr
    assert shown in stderr
    assert sorted(path.name for path in tmp_path.iterdir()) == ["endless.txt", "read_aloud.py"]
