"""Uses every name of orvela as its stubs describe them: `mypy --strict` on
this file must pass (tests/python/test_typing.py)."""

import os
import tempfile
import typing
from collections.abc import Mapping, Sequence

import orvela

if typing.TYPE_CHECKING:  # the aliases are for checkers only, not in the module
    from orvela import Case, Category, InputTolerance, OrdinalForm, Preset, Severity


def from_configuration(name: str) -> "Preset":
    """A plain str, as configuration gives it, where a preset is wanted: the
    module itself refuses a name it does not know, with ValueError."""
    return typing.cast("Preset", name)


def main() -> None:
    text = "Зустріч 12.05.2024 о 10:30, вхід $5."
    options: orvela.NormalizeOptions = orvela.NormalizeOptions()
    options = orvela.NormalizeOptions("tts_friendly")
    options = orvela.NormalizeOptions(preset="default")
    options = orvela.NormalizeOptions.from_preset("conservative")
    preset: typing.Literal["search_indexing"] = "search_indexing"  # a Literal value passes
    style: typing.Final = "from_to"
    form: typing.Final = "ins_pl"
    case: typing.Final = "dative"
    duplicate: orvela.NormalizeOptions = options.copy()
    flags: list[bool] = [
        options.expand_known_acronyms, options.spell_unknown_acronyms, options.normalize_english_words,
        options.transliterate_latin, options.repair_homoglyphs, options.validate_dates,
        options.parse_thousand_separators, options.normalize_network_addresses,
    ]
    options.validate_dates = False
    choices: list[str] = [
        options.quote_style, options.range_style, options.phone_style, options.symbol_style,
        options.date_style, options.colon_style, options.numeric_date_order,
        options.currency_symbol_policy, options.input_tolerance,
    ]
    options.range_style = style
    options.asr_vocabulary = ("айфон", "вайбер")
    options.asr_vocabulary = ["айфон"]
    words: Sequence[str] = options.asr_vocabulary
    options.asr_vocabulary = [*words, "вайбер"]
    options.vocabulary = {"iphone": "айфон"}
    mapping: Mapping[str, str] = options.vocabulary
    options.vocabulary = {**options.vocabulary, "viber": "вайбер"}
    duplicate.vocabulary = dict(options.vocabulary)
    duplicate.range_style = "compact"
    configured = orvela.NormalizeOptions(from_configuration(os.environ.get("ORVELA_PRESET", "tts_friendly")))
    aliased: tuple[Preset, Case, OrdinalForm, orvela.RangeStyle, InputTolerance] = (
        "default", "genitive", "gen_f", configured.range_style, configured.input_tolerance)

    results: list[str] = [
        orvela.normalize(text),
        orvela.normalize_preset(text, preset),
        orvela.normalize_with(text, options),
        orvela.number_to_words(2026),
        orvela.number_to_words(True),
        orvela.number_to_words_digit_by_digit("007"),
        orvela.number_to_ordinal_words(3),
        orvela.number_to_ordinal_words(3, "gen_f"),
        orvela.number_to_ordinal_words(number=3, form="gen"),
        orvela.number_to_words_case(21, "instrumental"),
        orvela.number_to_words_case(21, case),
        orvela.number_to_ordinal_words(5, form),
        orvela.normalize_abbreviations("вул."),
        orvela.expand_abbreviations("ДТП"),
        orvela.transliterate_to_cyrillic("shch"),
    ]
    spans: list[orvela.Span] = orvela.split_sentences(text) + orvela.tokenize(text)
    offsets: list[tuple[int, int, str]] = [(span.start, span.stop, span.text) for span in spans]
    flagged: list[orvela.UncertainSpan] = orvela.flag_uncertain(text) + orvela.flag_uncertain_with(text, options)
    reports: list[tuple[int, int, str, str, Category, Severity]] = [
        (span.start, span.stop, span.text, span.reason, span.category, span.severity) for span in flagged]
    vocabulary: dict[str, str] = orvela.parse_vocabulary("latin\tcyrillic\niphone\tайфон\n")
    asr: list[str] = orvela.parse_asr_vocabulary("word\nайфон\n")
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "vocabulary.tsv")
        with open(path, "w", encoding="utf-8") as file:
            file.write("latin\tcyrillic\niphone\tайфон\n")
        loaded: dict[str, str] = orvela.load_vocabulary_tsv(path)
        words_path = os.path.join(folder, "words.tsv")
        with open(words_path, "w", encoding="utf-8") as file:
            file.write("word\nайфон\n")
        loaded_words: list[str] = orvela.load_asr_vocabulary_tsv(words_path)
    limit: int = orvela.MAX_SPELLED_NUMBER
    version: str = orvela.__version__
    names: list[str] = orvela.__all__
    assert all((flags, choices, offsets, reports, words, mapping, aliased, results, vocabulary, asr, loaded, loaded_words, limit, version, names))
