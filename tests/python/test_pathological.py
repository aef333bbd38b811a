"""Long and odd inputs (tests/cases/pathological.tsv) through every text entry
point of the module: normalize, normalize_preset under each preset,
flag_uncertain, split_sentences and tokenize. Each call must come back (a
list whose every count read all the earlier ones again, one call deeper
each, once overflowed the stack and took the interpreter down), with text
free of private-use characters the input did not hold and spans that slice
the input; where a row gives the end of the output, every preset's output
ends so."""

import re
from pathlib import Path

import pytest

import orvela

TABLE = Path(__file__).resolve().parent.parent / "cases" / "pathological.tsv"
PRESETS = ["default", "tts_friendly", "conservative", "search_indexing"]


def expand(field):
    return re.sub(r"\{U\+([0-9A-Fa-f]+)\}", lambda m: chr(int(m.group(1), 16)), field)


def _rows():
    for number, line in enumerate(TABLE.read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        text = expand(fields[0]) * int(fields[1]) + expand(fields[2])
        end = expand(fields[3]) if len(fields) > 3 else None
        yield pytest.param(text, end, id=f"line{number}")


def private_use(text):
    return {c for c in text if 0xE000 <= ord(c) <= 0xF8FF or ord(c) >= 0xF0000}


def assert_slices(text, spans):
    data = text.encode()
    for span in spans:
        assert 0 <= span.start <= span.stop <= len(data)
        assert data[span.start:span.stop].decode() == span.text


@pytest.mark.parametrize("text, end", list(_rows()))
def test_long_input_through_every_entry_point(text, end):
    hidden = private_use(text)
    outputs = {preset: orvela.normalize_preset(text, preset) for preset in PRESETS}
    assert orvela.normalize(text) == outputs["default"]
    for preset, output in outputs.items():
        assert private_use(output) <= hidden, preset
        if end is not None:
            assert output.endswith(end), (preset, output[-len(end) - 40:])
    assert_slices(text, orvela.flag_uncertain(text))
    assert_slices(text, orvela.split_sentences(text))
    assert_slices(text, orvela.tokenize(text))
