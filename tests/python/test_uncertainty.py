"""The uncertainty report as a caller sees it: `flag_uncertain` and
`flag_uncertain_with` results, the `UncertainSpan` class, byte offsets,
errors and threads."""

import concurrent.futures
import gc
import random
import weakref

import pytest

import orvela


CATEGORIES = {
    "ambiguous_abbreviation", "bare_number", "currency", "date", "identifier", "foreign_word", "mixed_script",
    "roman_numeral", "unit", "web", "invalid_date", "ambiguous_number_grouping", "agreement", "time",
    "fraction", "network", "scientific", "coordinate", "approximate_match",
}
SEVERITIES = {"info", "warning", "error"}


def rows(spans):
    return [(s.start, s.stop, s.text, s.category, s.severity) for s in spans]


def assert_offsets_hold(text, spans):
    """Each span is the input's UTF-8 bytes from start to stop; sorted, no pair twice."""
    data = text.encode()
    for span in spans:
        assert type(span) is orvela.UncertainSpan
        assert 0 <= span.start <= span.stop <= len(data)
        assert data[span.start:span.stop].decode() == span.text
        assert span.category in CATEGORIES and span.severity in SEVERITIES
    pairs = [(s.start, s.stop) for s in spans]
    assert pairs == sorted(set(pairs))


@pytest.mark.parametrize("text, expected", [
    ("", []),
    ("Звичайне речення без чисел.", []),
    ("10:30", [(0, 5, "10:30", "time", "warning")]),
    ("12.05.2024", [(0, 10, "12.05.2024", "date", "warning")]),
    ("$5", [(0, 2, "$5", "currency", "warning"), (1, 2, "5", "bare_number", "warning")]),
    ("UA00 1234 5678 9012 3456 7890 1", [(0, 31, "UA00 1234 5678 9012 3456 7890 1", "identifier", "error")]),
    ("10.10.10.10", []),
    ("13:05 PM", [(0, 8, "13:05 PM", "time", "error")]),
    ("ISBN 978-0-306-40615-7", [(0, 22, "ISBN 978-0-306-40615-7", "identifier", "info")]),
    ("ISBN 978-0-306-40615-8", [(0, 22, "ISBN 978-0-306-40615-8", "identifier", "error")]),
    ("2024", [(0, 4, "2024", "bare_number", "warning")]),
    ("понад 5 котиків", [(11, 27, "5 котиків", "agreement", "info")]),
    ("10:30 Mars/Base", [(0, 5, "10:30", "time", "warning"), (6, 15, "Mars/Base", "time", "warning")]),
    # byte offsets: each Cyrillic letter is two bytes
    ("у м. Київ", [(3, 6, "м.", "ambiguous_abbreviation", "warning")]),
    ("Kиїв", [(0, 7, "Kиїв", "mixed_script", "error")]),
    ("servr", [(0, 5, "servr", "foreign_word", "info")]),  # no record: no approximate matching
    ("5 слонів", [(0, 1, "5", "bare_number", "warning")]),
    ("до 5", []),
])
def test_flag_uncertain(text, expected):
    spans = orvela.flag_uncertain(text)
    assert rows(spans) == expected
    assert_offsets_hold(text, spans)


@pytest.mark.parametrize("text, reason", [
    ("10:30", "ambiguous colon pair (clock time or ratio)"),
    ("13:05 PM", "invalid 12-hour clock time"),
    ("2024", "four-digit number (year or cardinal?)"),
    ("у м. Київ", "ambiguous abbreviation (метр / місто)"),
    ("понад 5 котиків", "number-noun agreement not verified (noun outside lexicon)"),
])
def test_reason(text, reason):
    assert [s.reason for s in orvela.flag_uncertain(text)] == [reason]


def options(**changes):
    record = orvela.NormalizeOptions()
    for name, value in changes.items():
        setattr(record, name, value)
    return record


# A record gates the three ambiguity checks and the Latin-word check by its
# values; without one the first three run and the last does not.
@pytest.mark.parametrize("text, changes, expected", [
    ("10:30", {}, [(0, 5, "10:30", "time", "warning")]),
    ("10:30", {"colon_style": "clock"}, []),
    ("10:30", {"colon_style": "ratio"}, []),
    ("12.05.2024", {}, []),
    ("12.05.2024", {"numeric_date_order": "preserve_ambiguous"}, [(0, 10, "12.05.2024", "date", "warning")]),
    ("$5", {}, [(1, 2, "5", "bare_number", "warning")]),
    ("$5", {"currency_symbol_policy": "preserve_ambiguous"},
     [(0, 2, "$5", "currency", "warning"), (1, 2, "5", "bare_number", "warning")]),
    ("servr", {}, [(0, 5, "servr", "foreign_word", "info")]),
    ("servr", {"input_tolerance": "asr"}, [(0, 5, "servr", "approximate_match", "info")]),
    ("servr", {"input_tolerance": "asr", "vocabulary": {"servr": "сервер"}}, []),
    ("zzqx", {"vocabulary": {"zzqx": "зукс"}}, []),
    ("server Server", {"input_tolerance": "asr"}, []),
])
def test_flag_uncertain_with(text, changes, expected):
    spans = orvela.flag_uncertain_with(text, options(**changes))
    assert rows(spans) == expected
    assert_offsets_hold(text, spans)


def test_preset_record_and_keywords():
    text = "12.05.2024 о 10:30, $5"
    for preset in ["default", "tts_friendly", "conservative", "search_indexing"]:
        record = orvela.NormalizeOptions(preset)
        assert rows(orvela.flag_uncertain_with(text=text, options=record)) == \
            rows(orvela.flag_uncertain_with(text, record))


def test_bad_choice_raises_and_leaves_the_options_as_they_were():
    record = options(input_tolerance="y", quote_style="x")
    with pytest.raises(ValueError) as raised:
        orvela.flag_uncertain_with("10:30", record)
    assert str(raised.value) == 'invalid quote_style "x"; expected one of: keep, guillemets, straight, strip'
    assert (record.quote_style, record.input_tolerance) == ("x", "y")


def test_keyword_argument_and_str_subclass():
    class Text(str):
        pass

    assert rows(orvela.flag_uncertain(text=Text("$5"))) == rows(orvela.flag_uncertain("$5"))


@pytest.mark.parametrize("call, error, message, notes", [
    (lambda: orvela.flag_uncertain(b"x"), TypeError, "'bytes' object is not an instance of 'str'",
     ["while processing 'text'"]),
    (lambda: orvela.flag_uncertain(None), TypeError, "'None' is not an instance of 'str'",
     ["while processing 'text'"]),
    (lambda: orvela.flag_uncertain("a\ud800"), UnicodeEncodeError, None, ["while processing 'text'"]),
    (lambda: orvela.flag_uncertain(), TypeError, "flag_uncertain() missing 1 required positional argument: 'text'",
     []),
    (lambda: orvela.flag_uncertain("a", "b"), TypeError,
     "flag_uncertain() takes 1 positional argument but 2 were given", []),
    (lambda: orvela.flag_uncertain_with("x", None), TypeError,
     "'None' is not an instance of 'NormalizeOptions'", ["while processing 'options'"]),
    (lambda: orvela.flag_uncertain_with(5, None), TypeError, "'int' object is not an instance of 'str'",
     ["while processing 'text'"]),
    (lambda: orvela.flag_uncertain_with("x"), TypeError,
     "flag_uncertain_with() missing 1 required positional argument: 'options'", []),
    (lambda: orvela.UncertainSpan(), TypeError, "cannot create 'orvela.UncertainSpan' instances", []),
    (lambda: type("Sub", (orvela.UncertainSpan,), {}), TypeError, None, []),
])
def test_errors(call, error, message, notes, assert_raises_exactly):
    assert_raises_exactly(call, error, message, notes)


@pytest.mark.parametrize("text, expected", [
    ("10:30", 'UncertainSpan(start=0, stop=5, text="10:30", category="time", severity="warning")'),
    ("у м. Київ",
     'UncertainSpan(start=3, stop=6, text="м.", category="ambiguous_abbreviation", severity="warning")'),
    ("ivan@\tx", r'UncertainSpan(start=0, stop=4, text="ivan", category="foreign_word", severity="info")'),
])
def test_repr(text, expected):
    assert repr(orvela.flag_uncertain(text)[0]) == expected


def test_repr_escapes_the_text():
    span = [s for s in orvela.flag_uncertain("ivan@\tx") if s.category == "web"][0]
    assert repr(span) == r'UncertainSpan(start=0, stop=6, text="ivan@\t", category="web", severity="warning")'


def test_class_surface():
    span = orvela.flag_uncertain("10:30")[0]
    assert orvela.UncertainSpan.__module__ == "orvela"
    assert orvela.UncertainSpan.__qualname__ == orvela.UncertainSpan.__name__ == "UncertainSpan"
    assert orvela.UncertainSpan.__bases__ == (object,)
    assert not hasattr(span, "__dict__")
    with pytest.raises(TypeError):
        weakref.ref(span)
    assert not gc.is_tracked(span)
    values = (span.start, span.stop, span.text, span.reason, span.category, span.severity)
    assert [type(value) for value in values] == [int, int, str, str, str, str]
    # No equality of its own: two calls give equal attributes, distinct spans.
    again = orvela.flag_uncertain("10:30")[0]
    assert span != again and rows([span]) == rows([again])


@pytest.mark.parametrize("name", ["start", "stop", "text", "reason", "category", "severity", "other"])
def test_attributes_are_read_only(name):
    span = orvela.flag_uncertain("10:30")[0]
    before = rows([span]) + [span.reason]
    with pytest.raises(AttributeError):
        setattr(span, name, 1)
    with pytest.raises(AttributeError):
        delattr(span, name)
    assert rows([span]) + [span.reason] == before


# Digits, separators and letters that the checks look for, in several scripts.
ALPHABET = list("0123456789012345.,:;/-–—+$¥%°′″'\"@№#() \n\t\u00a0") + \
    list("абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВЇЄҐКМСabcegmsxyzABCDEGIKLMNPSTUVWXZ") + \
    ["м.", "ст.", "р.", " км", " кг", " року", "до ", "понад ", "ISBN ", "UTC", " PM", "http://", "www.",
     "geo:", "😀", "\u0301", "\U0010fffd"]


def random_texts(count, seed=15):
    rng = random.Random(seed)
    return ["".join(rng.choice(ALPHABET) for _ in range(rng.randrange(0, 50))) for _ in range(count)]


def test_offsets_of_random_texts():
    for text in random_texts(3000):
        assert_offsets_hold(text, orvela.flag_uncertain(text))


def test_offsets_of_the_corpus(corpus):
    text = corpus
    spans = orvela.flag_uncertain(text)
    assert spans
    assert_offsets_hold(text, spans)


def test_threads_agree_with_one_thread():
    texts = random_texts(400, seed=8)
    expected = [rows(orvela.flag_uncertain(text)) for text in texts]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda text: rows(orvela.flag_uncertain(text)), texts))
    assert results == expected
