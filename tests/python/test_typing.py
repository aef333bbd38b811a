"""The type information shipped with orvela: it describes the module as it
is (stubtest), a file using every name passes `mypy --strict`, and each
misuse below is an error of the expected kind."""

import pathlib
import re
import runpy
import subprocess
import sys

import pytest

import orvela

pytest.importorskip("mypy", reason="mypy is not installed")

EVERY_NAME = pathlib.Path(__file__).resolve().parent.parent / "typing" / "every_name.py"

# A statement that misuses the module, and the mypy error code it must raise.
MISUSES = [
    ('orvela.normalize(b"5 km")', "arg-type"),
    ("orvela.normalize(None)", "arg-type"),
    ('orvela.normalize_preset("x", preset=1)', "arg-type"),
    ('orvela.normalize_with("x", "default")', "arg-type"),
    ('orvela.flag_uncertain_with("x", None)', "arg-type"),
    ('orvela.number_to_words("5")', "arg-type"),
    ("orvela.number_to_words(5.0)", "arg-type"),
    ("orvela.number_to_ordinal_words(3, form=None)", "arg-type"),
    ("orvela.number_to_words_case(5)", "call-arg"),
    ('orvela.load_vocabulary_tsv(pathlib.Path("v.tsv"))', "arg-type"),
    ('orvela.tokenize("x")[0].text.decode()', "attr-defined"),
    ('orvela.split_sentences("x")[0].start = 1', "misc"),
    ('orvela.flag_uncertain("x")[0].category = "date"', "misc"),
    ("orvela.NormalizeOptions().validate_dates = 1", "assignment"),
    ("orvela.NormalizeOptions().vocabulary = [('a', 'b')]", "assignment"),
    ("orvela.NormalizeOptions().asr_vocabulary = [1]", "list-item"),
    ("orvela.NormalizeOptions(None)", "arg-type"),
    ("orvela.NormalizeOptions().colour = 1", "attr-defined"),
    ('text: bytes = orvela.normalize("x")', "assignment"),
    ("class Derived(orvela.Span): pass", "misc"),
    # Only the accepted names of a choice type-check.
    ('orvela.normalize_preset("x", "tts")', "arg-type"),
    ('orvela.normalize_preset("x", str("default"))', "arg-type"),
    ('orvela.NormalizeOptions("TTS_FRIENDLY")', "arg-type"),
    ('orvela.NormalizeOptions.from_preset(preset="search")', "arg-type"),
    ('orvela.number_to_words_case(5, "gen")', "arg-type"),
    ('orvela.number_to_ordinal_words(3, form="nom")', "arg-type"),
    ('orvela.NormalizeOptions().date_style = "Spoken"', "assignment"),
    ('orvela.NormalizeOptions().range_style = "from-to"', "assignment"),
    ('orvela.NormalizeOptions().input_tolerance = "ASR"', "assignment"),
    ('severity: typing.Literal["warning"] = orvela.flag_uncertain("x")[0].severity', "assignment"),
]


def mypy(path, folder):
    run = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--show-error-codes",
         "--cache-dir", str(folder / "cache"), str(path)],
        capture_output=True, text=True, cwd=folder)
    return run.returncode, run.stdout + run.stderr


def test_stubs_describe_the_module(tmp_path):
    run = subprocess.run([sys.executable, "-m", "mypy.stubtest", "orvela"],
                         capture_output=True, text=True, cwd=tmp_path)
    assert run.returncode == 0, run.stdout + run.stderr


def test_a_file_using_every_name_passes_strict_checking(tmp_path):
    code, output = mypy(EVERY_NAME, tmp_path)
    assert code == 0, output
    runpy.run_path(str(EVERY_NAME))["main"]()  # and it runs as written


def test_the_file_uses_every_public_name():
    used = set(re.findall(r"orvela\.(\w+)", EVERY_NAME.read_text(encoding="utf-8")))
    assert set(orvela.__all__) - used == set()


def test_each_misuse_is_an_error(tmp_path):
    lines = ["import pathlib", "import typing", "import orvela", ""]
    first = len(lines) + 1
    lines += [statement for statement, _ in MISUSES]
    path = tmp_path / "misuses.py"
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    code, output = mypy(path, tmp_path)
    assert code == 1, output
    found = {}
    for line, error in re.findall(r"misuses\.py:(\d+): error: .*\[([\w-]+)\]$", output, re.MULTILINE):
        found.setdefault(int(line), set()).add(error)
    for number, (statement, error) in enumerate(MISUSES, start=first):
        assert error in found.pop(number, set()), f"{statement}: {output}"
    assert not found, output
