"""Whole-text integrity on real prose: a paragraph reads the same alone as
inside the whole corpus, and the same beside a paragraph that opens every
gate, under every preset; no line break is lost."""

import functools

import pytest

import orvela

PRESETS = ["default", "tts_friendly", "conservative", "search_indexing"]

# A paragraph that opens the gates of the chain: the marks, codes, stems and
# shapes they look for. Its last sentence ends it.
OPENER = (
    "Ознаки: с. 5.: 12, Ів 3:16, == $ ¥ ₿ BTC 5 кв. 2024, XIV, 10.0.0.1, 1080p, site.ua @x #x "
    "вул. Садова, 5 °, тиск 5, 5%, 5 тис., 5 млн, ст. 5, 5:3, 5 — так, 5-річний, 1/2, ½, "
    "5 грн, 2 гривні, USD 1,234.56, 2+3, a ≈ b, 1.2, -5, –5, A4, hello, о 5й, 3 р. на день, "
    "5 С, рис. IV, SWIFT: PRBUUAUX, 10⁻³, 3·10−4, 5g, (5 грн), 911 с. тощо. Кінець."
)

# Every SAMPLE-th paragraph is read beside the opener.
SAMPLE = 10


@functools.lru_cache(maxsize=None)
def _whole(corpus, preset):
    return orvela.normalize_preset(corpus, preset).split("\n")


@pytest.mark.parametrize("preset", PRESETS)
def test_a_paragraph_reads_alone_as_inside_the_whole_text(corpus, preset):
    paragraphs = corpus.split("\n")
    whole = _whole(corpus, preset)
    assert len(whole) == len(paragraphs)
    differ = [i for i, p in enumerate(paragraphs) if orvela.normalize_preset(p, preset) != whole[i]]
    assert differ == []


@pytest.mark.parametrize("preset", PRESETS)
def test_a_paragraph_reads_the_same_beside_one_that_opens_every_gate(corpus, preset):
    paragraphs = corpus.split("\n")
    whole = _whole(corpus, preset)
    sample = range(0, len(paragraphs), SAMPLE)
    # In lines of their own: the whole corpus with the opener before every
    # sampled paragraph, in one text.
    lines = []
    for i, p in enumerate(paragraphs):
        if i % SAMPLE == 0:
            lines.append(OPENER)
        lines.append(p)
    mixed = orvela.normalize_preset("\n".join(lines), preset).split("\n")
    assert len(mixed) == len(lines)
    beside = [line for n, line in enumerate(mixed) if lines[n] is not OPENER]
    differ = [i for i in range(len(paragraphs)) if beside[i] != whole[i]]
    assert differ == []
    # In one line, the opener after the paragraph (a wiki heading is a whole
    # line by its nature, so it is left out).
    opener = orvela.normalize_preset(OPENER, preset)
    differ = [
        i for i in sample
        if paragraphs[i].strip() and not paragraphs[i].startswith("=")
        and orvela.normalize_preset(paragraphs[i] + " " + OPENER, preset) != whole[i] + " " + opener
    ]
    assert differ == []


@pytest.mark.parametrize("preset", PRESETS)
def test_texts_of_64_kb_keep_every_line_break(corpus, preset):
    lines = corpus.split("\n")
    chunk, size = [], 0
    for line in lines:
        chunk.append(line)
        size += len(line.encode()) + 1
        if size >= 64 * 1024:
            text = "\n".join(chunk)
            assert orvela.normalize_preset(text, preset).count("\n") == text.count("\n")
            chunk, size = [], 0
