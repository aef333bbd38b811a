"""Real sentences of the shared corpus with the reading a careful reader
expects (shared/cases/real-text.tsv): at least LEAST_EXACT of them must come
out exact, so no mended reading slips back; the count only ever goes up."""

import orvela
from conftest import shared_text

LEAST_EXACT = 147


def test_real_sentences_read_as_a_careful_reader_reads_them():
    lines = shared_text("cases/real-text.tsv").splitlines()
    rows = [line.split("\t") for line in lines[1:] if line.strip()]
    wrong = [(text, expected, orvela.normalize(text)) for text, expected, *_ in rows
             if orvela.normalize(text) != expected]
    exact = len(rows) - len(wrong)
    assert exact >= LEAST_EXACT, "\n\n".join(
        f"{text}\n  expected: {expected}\n       got: {got}" for text, expected, got in wrong)
