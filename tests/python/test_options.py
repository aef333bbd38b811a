"""`NormalizeOptions`: presets, attributes and their setter rules, copy, repr."""

import copy
import gc
import itertools
import pathlib
import weakref

import pytest

import orvela

FLAGS = ["expand_known_acronyms", "spell_unknown_acronyms", "normalize_english_words", "transliterate_latin",
         "repair_homoglyphs", "validate_dates", "parse_thousand_separators", "normalize_network_addresses"]
CHOICES = ["quote_style", "range_style", "phone_style", "symbol_style", "date_style", "colon_style",
           "numeric_date_order", "currency_symbol_policy", "input_tolerance"]
ATTRIBUTES = FLAGS + CHOICES + ["asr_vocabulary", "vocabulary"]
PRESETS = "default, tts_friendly, conservative, search_indexing"

# Flags as T/F in attribute order, then the nine choices.
PRESET_TABLE = {
    "default": ("TTTTTTTT", "keep", "compact", "grouped", "expand", "formal", "contextual", "day_month_year",
                "assume_common", "strict"),
    "tts_friendly": ("TTTTTTTT", "strip", "from_to", "digit_by_digit", "expand", "spoken", "contextual",
                     "day_month_year", "assume_common", "strict"),
    "conservative": ("FFFFFTTT", "keep", "compact", "grouped", "preserve", "formal", "contextual", "day_month_year",
                     "assume_common", "strict"),
    "search_indexing": ("TFFFTTTT", "straight", "compact", "grouped", "preserve", "formal", "contextual",
                        "day_month_year", "assume_common", "strict"),
}


def values(options):
    return {name: getattr(options, name) for name in ATTRIBUTES}


@pytest.mark.parametrize("preset, row", PRESET_TABLE.items())
@pytest.mark.parametrize("make", [
    orvela.NormalizeOptions,
    lambda preset: orvela.NormalizeOptions(preset=preset),
    orvela.NormalizeOptions.from_preset,
    lambda preset: orvela.NormalizeOptions().from_preset(preset=preset),
])
def test_presets(make, preset, row):
    options = make(preset)
    flags, *choices = row
    assert [getattr(options, name) for name in FLAGS] == [flag == "T" for flag in flags]
    assert [getattr(options, name) for name in CHOICES] == choices
    assert options.asr_vocabulary == [] and options.vocabulary == {}


def _reads_rows():
    """The "reads" rows of options_choices.tsv: option, value, input, reading."""
    path = pathlib.Path(__file__).resolve().parent.parent / "cases" / "options_choices.tsv"
    lines = path.read_text(encoding="utf-8").splitlines()
    return [tuple(line.split("\t")[1:]) for line in lines if line.startswith("reads\t")]


READS = _reads_rows()


def _value(name, written):
    return written == "true" if name in FLAGS else written


def _accepted(name):
    """Every value an option takes: a flag's two, or the choices its
    attribute's documentation lists."""
    if name in FLAGS:
        return [True, False]
    doc = getattr(orvela.NormalizeOptions, name).__doc__
    return doc[doc.rindex("One of: ") + len("One of: "):].rstrip(".").split(", ")


@pytest.mark.parametrize("name, written, text, expected", READS)
def test_each_value_of_an_option_reads_as_it_says(name, written, text, expected):
    options = orvela.NormalizeOptions()
    setattr(options, name, _value(name, written))
    assert orvela.normalize_with(text, options) == expected


@pytest.mark.parametrize("name", FLAGS + CHOICES)
def test_every_value_of_every_option_changes_a_reading(name):
    """Some input has a row for every value of the option, and no two of its
    values read it alike."""
    readings = {}
    for option, written, text, expected in READS:
        if option == name:
            readings.setdefault(text, {})[_value(name, written)] = expected
    accepted = _accepted(name)
    assert any(sorted(map(str, by_value)) == sorted(map(str, accepted)) and
               all(a != b for a, b in itertools.combinations(by_value.values(), 2))
               for by_value in readings.values()), readings


def test_default_preset_is_the_default():
    assert values(orvela.NormalizeOptions()) == values(orvela.NormalizeOptions("default"))


def test_class_surface():
    cls = orvela.NormalizeOptions
    assert cls.__module__ == "orvela" and cls.__qualname__ == "NormalizeOptions"
    assert cls.__text_signature__ == '(preset="default")'
    assert cls.__doc__ == "Configuration for `normalize_with` and `flag_uncertain_with`."
    assert cls.from_preset.__text_signature__ == "(preset)"
    assert cls.copy.__text_signature__ == "($self)"
    assert [name for name in vars(cls) if name in ATTRIBUTES] == ATTRIBUTES
    options = cls()
    assert not hasattr(options, "__dict__")
    with pytest.raises(TypeError):
        weakref.ref(options)
    assert not gc.is_tracked(options)
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})
    # No equality, hashing or copy protocol of its own.
    assert options != cls() and {options: 1}[options] == 1
    for name in ("__copy__", "__deepcopy__", "__eq__", "__hash__", "__reduce__", "__getstate__"):
        assert name not in vars(cls)


@pytest.mark.parametrize("changes, expected", [
    ({}, 'NormalizeOptions(range_style="compact", date_style="formal", input_tolerance="strict")'),
    ({"range_style": 'a"b', "quote_style": "x"},
     r'NormalizeOptions(range_style="a\"b", date_style="formal", input_tolerance="strict")'),
    ({"date_style": "Spoken\t", "input_tolerance": "п'ять\u00a0"},
     r'NormalizeOptions(range_style="compact", date_style="Spoken\t", input_tolerance="п' + "'" +
     r'ять\u{a0}")'),
])
def test_repr(changes, expected):
    options = orvela.NormalizeOptions()
    for name, value in changes.items():
        setattr(options, name, value)
    assert repr(options) == expected


class Text(str):
    pass


@pytest.mark.parametrize("name, value, stored", [
    ("validate_dates", False, False),
    ("expand_known_acronyms", True, True),
    ("normalize_network_addresses", False, False),
    # Choices keep any str as it is: validated only when the object is used.
    ("date_style", "Spoken", "Spoken"),
    ("quote_style", "", ""),
    ("input_tolerance", " asr", " asr"),
    ("colon_style", Text("clock"), "clock"),
    ("numeric_date_order", "дата", "дата"),
    ("asr_vocabulary", ("ШІ", "ші"), ["ШІ", "ші"]),
    ("asr_vocabulary", ["b", "a", "b"], ["b", "a", "b"]),
    ("asr_vocabulary", [], []),
    ("asr_vocabulary", [Text("x")], ["x"]),
    ("vocabulary", {"Docker": "докер"}, {"Docker": "докер"}),
    ("vocabulary", {}, {}),
])
def test_setters(name, value, stored):
    options = orvela.NormalizeOptions()
    setattr(options, name, value)
    got = getattr(options, name)
    assert got == stored and type(got) is type(stored)
    if isinstance(got, (list, dict)):
        assert all(type(item) is str for item in got)
    untouched = [other for other in ATTRIBUTES if other != name]
    assert [getattr(options, other) for other in untouched] == \
        [getattr(orvela.NormalizeOptions(), other) for other in untouched]


def generator():
    yield "a"


@pytest.mark.parametrize("name, value, error, message", [
    ("validate_dates", 1, TypeError, "'int' object is not an instance of 'bool'"),
    ("repair_homoglyphs", None, TypeError, "'None' is not an instance of 'bool'"),
    ("transliterate_latin", "True", TypeError, "'str' object is not an instance of 'bool'"),
    ("date_style", b"spoken", TypeError, "'bytes' object is not an instance of 'str'"),
    ("range_style", None, TypeError, "'None' is not an instance of 'str'"),
    ("quote_style", "a\ud800", UnicodeEncodeError, None),
    ("asr_vocabulary", "слово", TypeError, "a str cannot be extracted into a list of str"),
    ("asr_vocabulary", {"a"}, TypeError, "'set' object is not an instance of 'Sequence'"),
    ("asr_vocabulary", generator(), TypeError, "'generator' object is not an instance of 'Sequence'"),
    ("asr_vocabulary", ["a", 2], TypeError, "'int' object is not an instance of 'str'"),
    ("asr_vocabulary", None, TypeError, "'None' is not an instance of 'Sequence'"),
    ("vocabulary", [("a", "b")], TypeError, "'list' object is not an instance of 'dict'"),
    ("vocabulary", {"a": 1}, TypeError, "'int' object is not an instance of 'str'"),
    ("vocabulary", {1: "a"}, TypeError, "'int' object is not an instance of 'str'"),
])
def test_setter_errors(name, value, error, message, assert_raises_exactly):
    options = orvela.NormalizeOptions("tts_friendly")
    before = values(options)
    assert_raises_exactly(lambda: setattr(options, name, value), error, message,
                          [f"while processing '{name}'"])
    assert values(options) == before


@pytest.mark.parametrize("call, error, message, notes", [
    (lambda: orvela.NormalizeOptions("tts"), ValueError, f'invalid preset "tts"; expected one of: {PRESETS}', []),
    (lambda: orvela.NormalizeOptions("Default"), ValueError,
     f'invalid preset "Default"; expected one of: {PRESETS}', []),
    (lambda: orvela.NormalizeOptions(""), ValueError, f'invalid preset ""; expected one of: {PRESETS}', []),
    (lambda: orvela.NormalizeOptions('a\t"b'), ValueError,
     f'invalid preset "a\\t\\"b"; expected one of: {PRESETS}', []),
    (lambda: orvela.NormalizeOptions.from_preset("DEFAULT"), ValueError,
     f'invalid preset "DEFAULT"; expected one of: {PRESETS}', []),
    (lambda: orvela.NormalizeOptions(None), TypeError, "'None' is not an instance of 'str'",
     ["while processing 'preset'"]),
    (lambda: orvela.NormalizeOptions.from_preset(3), TypeError, "'int' object is not an instance of 'str'",
     ["while processing 'preset'"]),
    (lambda: orvela.NormalizeOptions("default", "x"), TypeError,
     "NormalizeOptions() takes from 0 to 1 positional arguments but 2 were given", []),
    (lambda: orvela.NormalizeOptions(name="default"), TypeError,
     "NormalizeOptions() got an unexpected keyword argument 'name'", []),
    (lambda: orvela.NormalizeOptions("default", preset="default"), TypeError,
     "NormalizeOptions() got multiple values for argument 'preset'", []),
    (lambda: orvela.NormalizeOptions.from_preset(), TypeError,
     "NormalizeOptions.from_preset() missing 1 required positional argument: 'preset'", []),
    (lambda: orvela.NormalizeOptions.from_preset("default", "x"), TypeError,
     "NormalizeOptions.from_preset() takes 1 positional argument but 2 were given", []),
    (lambda: orvela.NormalizeOptions().copy(1), TypeError, None, []),
    (lambda: delattr(orvela.NormalizeOptions(), "range_style"), AttributeError, "property has no deleter", []),
    (lambda: delattr(orvela.NormalizeOptions(), "vocabulary"), AttributeError, "property has no deleter", []),
    (lambda: delattr(orvela.NormalizeOptions(), "validate_dates"), AttributeError, "property has no deleter", []),
    (lambda: setattr(orvela.NormalizeOptions(), "rangestyle", "compact"), AttributeError, None, []),
])
def test_errors(call, error, message, notes, assert_raises_exactly):
    assert_raises_exactly(call, error, message, notes)


def test_getters_return_copies():
    options = orvela.NormalizeOptions()
    options.asr_vocabulary = ["a"]
    options.vocabulary = {"a": "а"}
    options.asr_vocabulary.append("b")
    options.vocabulary["b"] = "б"
    assert options.asr_vocabulary == ["a"] and options.vocabulary == {"a": "а"}


def test_assigned_containers_are_copied():
    words, vocabulary = ["a"], {"a": "а"}
    options = orvela.NormalizeOptions()
    options.asr_vocabulary, options.vocabulary = words, vocabulary
    words.append("b")
    vocabulary["b"] = "б"
    assert options.asr_vocabulary == ["a"] and options.vocabulary == {"a": "а"}


def test_copy_is_independent():
    original = orvela.NormalizeOptions("conservative")
    original.asr_vocabulary = ["ШІ"]
    original.vocabulary = {"docker": "докер"}
    original.date_style = "Spoken"
    duplicate = original.copy()
    assert type(duplicate) is orvela.NormalizeOptions and duplicate is not original
    assert values(duplicate) == values(original)
    before = values(original)
    duplicate.range_style = "from_to"
    duplicate.vocabulary = {}
    duplicate.asr_vocabulary = []
    duplicate.validate_dates = False
    assert values(original) == before
    original.quote_style = "strip"
    assert duplicate.quote_style == "keep"


def test_standard_copy_uses_no_protocol_of_its_own():
    # Without __reduce__ the instance cannot be pickled into a copy.
    with pytest.raises(TypeError):
        copy.copy(orvela.NormalizeOptions())
