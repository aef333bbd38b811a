"""Whole-text integrity on real prose: a paragraph reads the same alone as
inside the whole corpus, under every preset, and no line break is lost."""

import pytest

import orvela

PRESETS = ["default", "tts_friendly", "conservative", "search_indexing"]


@pytest.mark.parametrize("preset", PRESETS)
def test_a_paragraph_reads_alone_as_inside_the_whole_text(corpus, preset):
    paragraphs = corpus.split("\n")
    whole = orvela.normalize_preset(corpus, preset).split("\n")
    assert len(whole) == len(paragraphs)
    differ = [i for i, p in enumerate(paragraphs) if orvela.normalize_preset(p, preset) != whole[i]]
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
