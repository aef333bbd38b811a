"""Ukrainian text normalization for speech."""

# Type information for the extension module orvela (this package's __init__
# is the compiled module itself). The accepted names of every choice are
# Literal types, so a checker refuses a misspelt preset, case, ordinal form or
# option value. Their aliases (Preset, Case, ...) let a caller annotate its own
# code; they exist for type checkers only, not in the module: import them under
# `typing.TYPE_CHECKING` and write the annotations that use them as strings (or
# under `from __future__ import annotations`).

from collections.abc import Mapping, Sequence
from typing import Final, Literal, SupportsIndex, TypeAlias, final

__all__ = [
    "NormalizeOptions",
    "Span",
    "UncertainSpan",
    "normalize",
    "normalize_preset",
    "normalize_with",
    "split_sentences",
    "tokenize",
    "flag_uncertain",
    "flag_uncertain_with",
    "number_to_words",
    "number_to_words_digit_by_digit",
    "number_to_ordinal_words",
    "number_to_words_case",
    "normalize_abbreviations",
    "expand_abbreviations",
    "transliterate_to_cyrillic",
    "parse_vocabulary",
    "load_vocabulary_tsv",
    "parse_asr_vocabulary",
    "load_asr_vocabulary_tsv",
    "MAX_SPELLED_NUMBER",
    "__version__",
]

Preset: TypeAlias = Literal["default", "tts_friendly", "conservative", "search_indexing"]
Case: TypeAlias = Literal["genitive", "dative", "instrumental", "prepositional"]
OrdinalForm: TypeAlias = Literal[
    "nom_m", "nom_n", "nom_f", "nom_pl", "gen", "dat", "prep", "loc",
    "pl", "loc_pl", "acc_f", "gen_f", "ins", "ins_f", "ins_pl", "loc_f",
]
QuoteStyle: TypeAlias = Literal["keep", "guillemets", "straight", "strip"]
RangeStyle: TypeAlias = Literal["compact", "from_to"]
PhoneStyle: TypeAlias = Literal["grouped", "digit_by_digit"]
SymbolStyle: TypeAlias = Literal["expand", "preserve"]
DateStyle: TypeAlias = Literal["formal", "spoken"]
ColonStyle: TypeAlias = Literal["contextual", "clock", "ratio"]
NumericDateOrder: TypeAlias = Literal["day_month_year", "month_day_year", "preserve_ambiguous"]
CurrencySymbolPolicy: TypeAlias = Literal["assume_common", "preserve_ambiguous"]
InputTolerance: TypeAlias = Literal["strict", "asr"]
Category: TypeAlias = Literal[
    "ambiguous_abbreviation", "bare_number", "currency", "date", "identifier", "foreign_word",
    "mixed_script", "roman_numeral", "unit", "web", "invalid_date", "ambiguous_number_grouping",
    "agreement", "time", "fraction", "network", "scientific", "coordinate", "approximate_match",
]
Severity: TypeAlias = Literal["info", "warning", "error"]

MAX_SPELLED_NUMBER: Final[int]
__version__: Final[str]

@final
class NormalizeOptions:
    """Configuration for `normalize_with` and `flag_uncertain_with`."""

    def __new__(cls, preset: Preset = "default") -> NormalizeOptions: ...
    @staticmethod
    def from_preset(preset: Preset) -> NormalizeOptions: ...
    def copy(self) -> NormalizeOptions: ...
    expand_known_acronyms: bool
    spell_unknown_acronyms: bool
    normalize_english_words: bool
    transliterate_latin: bool
    repair_homoglyphs: bool
    validate_dates: bool
    parse_thousand_separators: bool
    normalize_network_addresses: bool
    quote_style: QuoteStyle
    range_style: RangeStyle
    phone_style: PhoneStyle
    symbol_style: SymbolStyle
    date_style: DateStyle
    colon_style: ColonStyle
    numeric_date_order: NumericDateOrder
    currency_symbol_policy: CurrencySymbolPolicy
    input_tolerance: InputTolerance
    # Read as copies, so typed read-only: a change made in place would be lost.
    @property
    def asr_vocabulary(self) -> Sequence[str]:
        """Words a speech recogniser's near misses are matched to (list of str). Reading it returns a copy: changing that copy changes nothing here; assign a whole list (options.asr_vocabulary = [*words, "..."])."""
    @asr_vocabulary.setter
    def asr_vocabulary(self, value: Sequence[str], /) -> None: ...
    @property
    def vocabulary(self) -> Mapping[str, str]:
        """Lower-case Latin words and the Cyrillic reading of each (dict of str to str). Reading it returns a copy: changing that copy changes nothing here; assign a whole dict (options.vocabulary = {**options.vocabulary, "...": "..."})."""
    @vocabulary.setter
    def vocabulary(self, value: dict[str, str], /) -> None: ...

@final
class Span:
    """A sentence or token with UTF-8 byte offsets into the input.

    start and stop count bytes of the input's UTF-8 encoding, not characters:
    the span is text.encode()[span.start:span.stop].decode(), which span.text
    already holds; text[span.start:span.stop] is another piece of the text as
    soon as a letter beyond ASCII comes before or inside the span.
    """

    @property
    def start(self) -> int: ...
    @property
    def stop(self) -> int: ...
    @property
    def text(self) -> str: ...

@final
class UncertainSpan:
    """An input span whose spoken interpretation may be ambiguous.

    start and stop count bytes of the input's UTF-8 encoding, not characters:
    the span is text.encode()[span.start:span.stop].decode(), which span.text
    already holds.
    """

    @property
    def start(self) -> int: ...
    @property
    def stop(self) -> int: ...
    @property
    def text(self) -> str: ...
    @property
    def reason(self) -> str: ...
    @property
    def category(self) -> Category: ...
    @property
    def severity(self) -> Severity: ...

def normalize(text: str) -> str:
    """Normalize Ukrainian text with the default options.

    Numbers, dates, clock times, money, units, identifiers and abbreviations
    are written out as the words a speaker would say, in the case, gender and
    number the words around them ask for. Releases the interpreter lock.
    """

def normalize_preset(text: str, preset: Preset) -> str:
    """Normalize text using a named preset.

    preset is "default", "tts_friendly", "conservative" or "search_indexing";
    another name raises ValueError naming these.
    """

def normalize_with(text: str, options: NormalizeOptions) -> str:
    """Normalize text using a mutable `NormalizeOptions` object.

    The options are read once, when the call starts; a choice attribute set to
    a name it does not accept raises ValueError here, naming the accepted ones.
    """

def split_sentences(text: str) -> list[Span]:
    """Split text into sentences and return their text and byte offsets.

    Offsets count UTF-8 bytes: a sentence is
    text.encode()[span.start:span.stop].decode(), which span.text holds.
    """

def tokenize(text: str) -> list[Span]:
    """Split text into tokens and return their text and byte offsets.

    Offsets count UTF-8 bytes: a token is
    text.encode()[span.start:span.stop].decode(), which span.text holds.
    """

def flag_uncertain(text: str) -> list[UncertainSpan]:
    """Report ambiguous spans using the default options.

    Each span carries its category, severity and reason; offsets count UTF-8
    bytes, as in split_sentences.
    """

def flag_uncertain_with(text: str, options: NormalizeOptions) -> list[UncertainSpan]:
    """Report ambiguous spans after applying explicit option choices."""

def number_to_words(number: SupportsIndex) -> str:
    """Spell an integer in Ukrainian words.

    0 to MAX_SPELLED_NUMBER as a cardinal; a larger one digit by digit. A
    negative number, or one beyond 2**64 - 1, raises OverflowError.
    """

def number_to_words_digit_by_digit(digits: str) -> str:
    """Read every ASCII digit separately.

    Other characters are skipped: "+38 (0)" reads as three, eight, zero.
    """

def number_to_ordinal_words(number: SupportsIndex, form: OrdinalForm = "nom_m") -> str:
    """Spell an integer as an ordinal in the requested form.

    form names the case, gender and number: "nom_m" (третій), "gen_f"
    (третьої), "ins_pl" (третіми), ...
    """

def number_to_words_case(number: SupportsIndex, case: Case) -> str:
    """Spell an integer in a grammatical case.

    case is "genitive", "dative", "instrumental" or "prepositional".
    """

def normalize_abbreviations(text: str) -> str:
    """Normalize common abbreviations."""

def expand_abbreviations(text: str) -> str:
    """Expand uppercase Ukrainian acronyms letter by letter."""

def transliterate_to_cyrillic(text: str) -> str:
    """Transliterate Latin text to Cyrillic."""

def parse_vocabulary(source: str) -> dict[str, str]:
    """Parse a two-column normalization vocabulary from TSV text.

    The header line "latin<TAB>cyrillic" comes first, then a word and its
    reading a line; a bad line raises ValueError naming it. Assign the result
    to NormalizeOptions.vocabulary to use it.
    """

def load_vocabulary_tsv(path: str) -> dict[str, str]:
    """Load a two-column normalization vocabulary from a TSV file.

    The file holds what parse_vocabulary reads. A file that cannot be read
    raises what open() would (FileNotFoundError, PermissionError, ...).
    """

def parse_asr_vocabulary(source: str) -> list[str]:
    """Parse a one-column ASR vocabulary from TSV text.

    The header line "word" comes first, then a word a line. Assign the result
    to NormalizeOptions.asr_vocabulary to use it.
    """

def load_asr_vocabulary_tsv(path: str) -> list[str]:
    """Load a one-column ASR vocabulary from a TSV file.

    The file holds what parse_asr_vocabulary reads. A file that cannot be
    read raises what open() would.
    """
