"""Sentences and tokens as `Span` lists: offsets into the UTF-8 input, the
class's read-only surface, and agreement under threads."""

import concurrent.futures
import gc
import random
import weakref

import pytest

import orvela



def triples(spans):
    return [(s.start, s.stop, s.text) for s in spans]


def assert_offsets_hold(text, spans):
    """Each span is the input's UTF-8 bytes from start to stop, never empty, in text order."""
    data = text.encode()
    for span in spans:
        assert type(span) is orvela.Span
        assert span.start < span.stop
        assert data[span.start:span.stop].decode() == span.text
    assert all(a.stop <= b.start for a, b in zip(spans, spans[1:]))


@pytest.mark.parametrize("text, expected", [
    ("", []),
    (" \n\t ", []),
    (":)", [(0, 2, ":)")]),
    (":((((", [(0, 4, ":((("), (4, 5, "(")]),
    ("?!", [(0, 2, "?!")]),
    ("!!!", [(0, 3, "!!!")]),
    ("...", [(0, 3, "...")]),
    ("Yahoo!", [(0, 6, "Yahoo!")]),
    ("Hello!", [(0, 5, "Hello"), (5, 6, "!")]),
    ("дім і сад", [(0, 6, "дім"), (7, 9, "і"), (10, 16, "сад")]),
    ("Київ-Сіті, 3.14", [(0, 17, "Київ-Сіті"), (17, 18, ","), (19, 23, "3.14")]),
    ("a 😀 b", [(0, 1, "a"), (2, 6, "😀"), (7, 8, "b")]),
])
def test_tokenize(text, expected):
    assert triples(orvela.tokenize(text)) == expected


@pytest.mark.parametrize("text, expected", [
    ("", []),
    ("   ", []),
    ("Так. Ні", [(0, 7, "Так."), (8, 12, "Ні")]),
    # abbreviations and initials do not end a sentence
    ("Це було і т. д. і так", [(0, 34, "Це було і т. д. і так")]),
    ("Див. ст. 15 Кодексу", [(0, 31, "Див. ст. 15 Кодексу")]),
    ("Т. Шевченко писав", [(0, 31, "Т. Шевченко писав")]),
    # a quotation closing after "!" ends the sentence before a capitalised word
    ('Він крикнув: "Стій!" Потім пішов.', [(0, 34, 'Він крикнув: "Стій!"'), (35, 57, "Потім пішов.")]),
    ("Він крикнув: «Стій!» Потім пішов.", [(0, 36, "Він крикнув: «Стій!»"), (37, 59, "Потім пішов.")]),
    # list markers
    ("1. Перший пункт", [(0, 26, "1. Перший пункт")]),
    ("Питання? а) так б) ні", [(0, 15, "Питання?"), (16, 35, "а) так б) ні")]),
    # headings
    ("== Що? ==\nТекст", [(0, 22, "== Що? ==\nТекст")]),
])
def test_split_sentences(text, expected):
    assert triples(orvela.split_sentences(text)) == expected


@pytest.mark.parametrize("function", [orvela.split_sentences, orvela.tokenize])
def test_keyword_argument_and_str_subclass(function):
    class Text(str):
        pass

    assert triples(function(text=Text("Так. Ні"))) == triples(function("Так. Ні"))


@pytest.mark.parametrize("call, error, message, notes", [
    (lambda: orvela.tokenize(b"x"), TypeError, "'bytes' object is not an instance of 'str'",
     ["while processing 'text'"]),
    (lambda: orvela.split_sentences(None), TypeError, "'None' is not an instance of 'str'",
     ["while processing 'text'"]),
    (lambda: orvela.tokenize("a\ud800"), UnicodeEncodeError, None, ["while processing 'text'"]),
    (lambda: orvela.tokenize(), TypeError, "tokenize() missing 1 required positional argument: 'text'", []),
    (lambda: orvela.split_sentences("a", "b"), TypeError,
     "split_sentences() takes 1 positional argument but 2 were given", []),
    (lambda: orvela.Span(), TypeError, "cannot create 'orvela.Span' instances", []),
    (lambda: orvela.Span(0, 1, "a"), TypeError, "cannot create 'orvela.Span' instances", []),
    (lambda: type("Sub", (orvela.Span,), {}), TypeError, None, []),
])
def test_errors(call, error, message, notes, assert_raises_exactly):
    assert_raises_exactly(call, error, message, notes)


@pytest.mark.parametrize("text, expected", [
    ("abc", 'Span(start=0, stop=3, text="abc")'),
    ("дім", 'Span(start=0, stop=6, text="дім")'),
    ("Так\nні", r'Span(start=0, stop=11, text="Так\nні")'),
    ("Так\u00a0так", r'Span(start=0, stop=14, text="Так\u{a0}так")'),
    ('"Так"', r'Span(start=0, stop=8, text="\"Так\"")'),
])
def test_repr(text, expected):
    assert repr(orvela.split_sentences(text)[0]) == expected


def test_class_surface():
    span = orvela.tokenize("слово")[0]
    assert orvela.Span.__module__ == "orvela"
    assert orvela.Span.__qualname__ == orvela.Span.__name__ == "Span"
    assert orvela.Span.__doc__.startswith("A sentence or token with UTF-8 byte offsets into the input.\n")
    assert orvela.Span.__bases__ == (object,)
    assert not hasattr(span, "__dict__")
    with pytest.raises(TypeError):
        weakref.ref(span)
    # It can hold no reference cycle, so the collector does not track it.
    assert not gc.is_tracked(span)
    assert [type(value) for value in (span.start, span.stop, span.text)] == [int, int, str]
    # No equality of its own: two calls give equal attributes, distinct spans.
    again = orvela.tokenize("слово")[0]
    assert span != again and triples([span]) == triples([again])


@pytest.mark.parametrize("name", ["start", "stop", "text", "other"])
def test_attributes_are_read_only(name):
    span = orvela.tokenize("слово")[0]
    before = triples([span])
    with pytest.raises(AttributeError):
        setattr(span, name, 1)
    with pytest.raises(AttributeError):
        delattr(span, name)
    assert triples([span]) == before


# Letters of several scripts, digits, marks, brackets, quotes, white space,
# combining marks, astral characters (emoji, mathematical letters) and joiners.
ALPHABET = list("абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВЇЄҐabcXYZ0123456789") + \
    list(".,;:!?…()[]«»\"'-—–/@#№%+=*_ \n\t\u00a0\u2009") + \
    ["\u0301", "\u0308", "\u200d", "\ufe0f", "😀", "👍🏽", "𝔸", "𝟙", "🇺🇦", "\U0010fffd"]


def random_texts(count, seed=14):
    rng = random.Random(seed)
    return ["".join(rng.choice(ALPHABET) for _ in range(rng.randrange(0, 60))) for _ in range(count)]


@pytest.mark.parametrize("function", [orvela.split_sentences, orvela.tokenize])
def test_offsets_of_random_texts(function):
    for text in random_texts(2000):
        assert_offsets_hold(text, function(text))


@pytest.mark.parametrize("function", [orvela.split_sentences, orvela.tokenize])
def test_offsets_of_the_corpus(function, corpus):
    text = corpus
    spans = function(text)
    assert spans
    assert_offsets_hold(text, spans)


@pytest.mark.parametrize("cls, function", [
    (orvela.Span, orvela.split_sentences),
    (orvela.Span, orvela.tokenize),
    (orvela.UncertainSpan, orvela.flag_uncertain),
])
def test_the_class_docstring_shows_how_to_slice_the_input(cls, function):
    # Offsets count UTF-8 bytes: slicing the str by them gives another piece of
    # text, which the docstring warns of; its expression gives each span.
    idiom = "text.encode()[span.start:span.stop].decode()"
    assert idiom in cls.__doc__
    text = "Ціна: 5 грн. Початок о 10:30, вхід $5."
    spans = function(text)
    assert [eval(idiom, {"text": text, "span": span}) for span in spans] == [span.text for span in spans]
    assert [text[span.start:span.stop] for span in spans] != [span.text for span in spans]


@pytest.mark.parametrize("function", [orvela.split_sentences, orvela.tokenize])
def test_threads_agree_with_one_thread(function):
    texts = random_texts(400, seed=7)
    expected = [triples(function(text)) for text in texts]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda text: triples(function(text)), texts))
    assert results == expected
