"""What importing orvela gives a caller: the registered names, their order and
the module's metadata."""

import importlib.metadata
import importlib.util
import os
import pydoc
import types

import pytest

import orvela

# Every public name of the module, in registration order.
ALL_NAMES = [
    "NormalizeOptions", "Span", "UncertainSpan",
    "normalize", "normalize_preset", "normalize_with", "split_sentences", "tokenize",
    "flag_uncertain", "flag_uncertain_with",
    "number_to_words", "number_to_words_digit_by_digit", "number_to_ordinal_words", "number_to_words_case",
    "normalize_abbreviations", "expand_abbreviations", "transliterate_to_cyrillic",
    "parse_vocabulary", "load_vocabulary_tsv", "parse_asr_vocabulary", "load_asr_vocabulary_tsv",
    "MAX_SPELLED_NUMBER", "__version__",
]

# Every public callable and class: its text signature and docstring.
FUNCTIONS = [
    ("normalize", "(text)", "Normalize Ukrainian text with the default options."),
    ("normalize_preset", "(text, preset)", "Normalize text using a named preset."),
    ("normalize_with", "(text, options)", "Normalize text using a mutable `NormalizeOptions` object."),
    ("split_sentences", "(text)", "Split text into sentences and return their text and byte offsets."),
    ("tokenize", "(text)", "Split text into tokens and return their text and byte offsets."),
    ("flag_uncertain", "(text)", "Report ambiguous spans using the default options."),
    ("flag_uncertain_with", "(text, options)", "Report ambiguous spans after applying explicit option choices."),
    ("number_to_words", "(number)", "Spell an integer in Ukrainian words."),
    ("number_to_words_digit_by_digit", "(digits)", "Read every ASCII digit separately."),
    ("number_to_ordinal_words", '(number, form="nom_m")', "Spell an integer as an ordinal in the requested form."),
    ("number_to_words_case", "(number, case)", "Spell an integer in a grammatical case."),
    ("normalize_abbreviations", "(text)", "Normalize common abbreviations."),
    ("expand_abbreviations", "(text)", "Expand uppercase Ukrainian acronyms letter by letter."),
    ("transliterate_to_cyrillic", "(text)", "Transliterate Latin text to Cyrillic."),
    ("parse_vocabulary", "(source)", "Parse a two-column normalization vocabulary from TSV text."),
    ("load_vocabulary_tsv", "(path)", "Load a two-column normalization vocabulary from a TSV file."),
    ("parse_asr_vocabulary", "(source)", "Parse a one-column ASR vocabulary from TSV text."),
    ("load_asr_vocabulary_tsv", "(path)", "Load a one-column ASR vocabulary from a TSV file."),
]

CLASSES = [
    ("NormalizeOptions", '(preset="default")', "Configuration for `normalize_with` and `flag_uncertain_with`."),
    ("NormalizeOptions.from_preset", "(preset)", None),
    ("NormalizeOptions.copy", "($self)", None),
    ("Span", None, "A sentence or token with UTF-8 byte offsets into the input."),
    ("UncertainSpan", None, "An input span whose spoken interpretation may be ambiguous."),
]


def test_all_lists_the_registered_names_in_order():
    assert orvela.__all__ == ALL_NAMES
    assert all(isinstance(name, str) for name in orvela.__all__)


@pytest.mark.parametrize("name, value", [
    ("__version__", importlib.metadata.version("orvela")),
    ("MAX_SPELLED_NUMBER", 999999999999999999),
])
def test_module_attribute(name, value):
    assert getattr(orvela, name) == value
    assert type(getattr(orvela, name)) is type(value)


def test_module_is_created_before_it_is_filled():
    # Multi-phase initialisation: the loader creates an empty module, the
    # execution step registers everything.
    spec = importlib.util.spec_from_file_location("orvela", orvela.__file__)
    module = importlib.util.module_from_spec(spec)
    assert module is not orvela
    assert not hasattr(module, "__all__")
    spec.loader.exec_module(module)
    assert module.__all__ == orvela.__all__
    assert module.__doc__ == orvela.__doc__


def test_help_shows_the_module_text():
    text = pydoc.render_doc(orvela, renderer=pydoc.plaintext)
    assert orvela.__doc__.startswith("Ukrainian text normalization for speech.\n")
    for line in orvela.__doc__.splitlines():
        assert line.strip() in text


@pytest.mark.parametrize("name, signature, doc", FUNCTIONS)
def test_function_metadata(name, signature, doc):
    function = getattr(orvela, name)
    assert function.__name__ == name
    assert function.__module__ == "orvela"
    assert function.__text_signature__ == signature
    assert function.__doc__ == doc


# Each class's attributes, in the order they are defined.
ATTRIBUTES = [
    ("NormalizeOptions", [
        "expand_known_acronyms", "spell_unknown_acronyms", "normalize_english_words", "transliterate_latin",
        "repair_homoglyphs", "validate_dates", "parse_thousand_separators", "normalize_network_addresses",
        "quote_style", "range_style", "phone_style", "symbol_style", "date_style", "colon_style",
        "numeric_date_order", "currency_symbol_policy", "input_tolerance", "asr_vocabulary", "vocabulary"]),
    ("Span", ["start", "stop", "text"]),
    ("UncertainSpan", ["start", "stop", "text", "reason", "category", "severity"]),
]


@pytest.mark.parametrize("path, signature, doc", CLASSES)
def test_class_metadata(path, signature, doc):
    target = orvela
    for name in path.split("."):
        target = getattr(target, name)
    assert getattr(target, "__text_signature__", None) == signature
    # The first paragraph; Span and UncertainSpan go on to show how to slice by their offsets.
    assert (target.__doc__.split("\n\n")[0] if target.__doc__ else None) == doc


@pytest.mark.parametrize("name, attributes", ATTRIBUTES)
def test_each_attribute_descriptor_has_a_docstring(name, attributes):
    descriptors = {key: value for key, value in vars(getattr(orvela, name)).items()
                   if isinstance(value, types.GetSetDescriptorType)}
    assert list(descriptors) == attributes
    assert all(value.__doc__ and value.__doc__.endswith(".") for value in descriptors.values())


def test_a_choice_attribute_docstring_names_its_values():
    options = orvela.NormalizeOptions()
    options.range_style = "?"
    with pytest.raises(ValueError) as raised:
        orvela.normalize_with("5-10", options)
    accepted = str(raised.value).split("expected one of: ")[1]
    assert orvela.NormalizeOptions.range_style.__doc__.endswith(f" One of: {accepted}.")


def test_the_module_is_the_package():
    # The compiled module is the package's __init__, beside its type information.
    assert orvela.__name__ == "orvela"
    assert orvela.__spec__.origin == orvela.__file__
    assert orvela.__file__.endswith(".abi3.so")
    folder = os.path.dirname(orvela.__file__)
    assert os.path.basename(orvela.__file__).startswith("__init__.")
    assert orvela.__path__ == [folder]
    assert {"__init__.pyi", "py.typed"} <= set(os.listdir(folder))
