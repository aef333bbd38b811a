"""Readings of real Ukrainian through the whole chain, one file per rule group.

Each tests/cases/readings/*.tsv line is `input<TAB>expected`, optionally with a
third column naming the presets it holds for (comma-separated); without it the
line holds for "default" and "tts_friendly". Lines starting with '#' head a
group of rows that share a rule; "\\n" in a cell stands for a line break.
"""

from pathlib import Path

import pytest

import orvela

CASES_DIR = Path(__file__).resolve().parent.parent / "cases" / "readings"
DEFAULT_PRESETS = ("default", "tts_friendly")


def _cases():
    for path in sorted(CASES_DIR.glob("*.tsv")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            cells = [cell.replace("\\n", "\n") for cell in line.split("\t")]
            text, expected = cells[0], cells[1]
            presets = cells[2].split(",") if len(cells) > 2 and cells[2] else DEFAULT_PRESETS
            for preset in presets:
                yield pytest.param(text, expected, preset, id=f"{path.stem}:{number}:{preset}")


@pytest.mark.parametrize("text, expected, preset", list(_cases()))
def test_reading(text, expected, preset):
    assert orvela.normalize_preset(text, preset) == expected


def _full_stop_rows():
    path = CASES_DIR / "full_stops.tsv"
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.strip() and not line.startswith("#"):
            yield pytest.param(line.split("\t")[0], id=f"full_stops:{number}")


@pytest.mark.parametrize("text", list(_full_stop_rows()))
def test_sentence_ends_survive(text):
    """The sentence splitter finds as many sentences in the reading as in the text."""
    for preset in DEFAULT_PRESETS:
        spoken = orvela.normalize_preset(text, preset)
        assert len(orvela.split_sentences(spoken)) == len(orvela.split_sentences(text)), spoken
