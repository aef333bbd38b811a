"""Ukrainian text normalization for speech."""

# Type information for the extension module orvela (this package's __init__
# is the compiled module itself). The accepted names of every choice are
# Literal types, so a checker refuses a misspelt preset, case, ordinal form or
# option value. The aliases are private: they exist in this file only, not in
# the module.

from collections.abc import Sequence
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

_Preset: TypeAlias = Literal["default", "tts_friendly", "conservative", "search_indexing"]
_Case: TypeAlias = Literal["genitive", "dative", "instrumental", "prepositional"]
_OrdinalForm: TypeAlias = Literal[
    "nom_m", "nom_n", "nom_f", "nom_pl", "gen", "dat", "prep", "loc",
    "pl", "loc_pl", "acc_f", "gen_f", "ins", "ins_f", "ins_pl", "loc_f",
]
_QuoteStyle: TypeAlias = Literal["keep", "guillemets", "straight", "strip"]
_RangeStyle: TypeAlias = Literal["compact", "from_to"]
_PhoneStyle: TypeAlias = Literal["grouped", "digit_by_digit"]
_SymbolStyle: TypeAlias = Literal["expand", "preserve"]
_DateStyle: TypeAlias = Literal["formal", "spoken"]
_ColonStyle: TypeAlias = Literal["contextual", "clock", "ratio"]
_NumericDateOrder: TypeAlias = Literal["day_month_year", "month_day_year", "preserve_ambiguous"]
_CurrencySymbolPolicy: TypeAlias = Literal["assume_common", "preserve_ambiguous"]
_InputTolerance: TypeAlias = Literal["strict", "asr"]
_Category: TypeAlias = Literal[
    "ambiguous_abbreviation", "bare_number", "currency", "date", "identifier", "foreign_word",
    "mixed_script", "roman_numeral", "unit", "web", "invalid_date", "ambiguous_number_grouping",
    "agreement", "time", "fraction", "network", "scientific", "coordinate", "approximate_match",
]
_Severity: TypeAlias = Literal["info", "warning", "error"]

MAX_SPELLED_NUMBER: Final[int]
__version__: Final[str]

@final
class NormalizeOptions:
    """Configuration for `normalize_with` and `flag_uncertain_with`."""

    def __new__(cls, preset: _Preset = "default") -> NormalizeOptions: ...
    @staticmethod
    def from_preset(preset: _Preset) -> NormalizeOptions: ...
    def copy(self) -> NormalizeOptions: ...
    expand_known_acronyms: bool
    spell_unknown_acronyms: bool
    normalize_english_words: bool
    transliterate_latin: bool
    repair_homoglyphs: bool
    validate_dates: bool
    parse_thousand_separators: bool
    normalize_network_addresses: bool
    quote_style: _QuoteStyle
    range_style: _RangeStyle
    phone_style: _PhoneStyle
    symbol_style: _SymbolStyle
    date_style: _DateStyle
    colon_style: _ColonStyle
    numeric_date_order: _NumericDateOrder
    currency_symbol_policy: _CurrencySymbolPolicy
    input_tolerance: _InputTolerance
    @property
    def asr_vocabulary(self) -> list[str]: ...
    @asr_vocabulary.setter
    def asr_vocabulary(self, value: Sequence[str], /) -> None: ...
    vocabulary: dict[str, str]

@final
class Span:
    """A sentence or token with UTF-8 byte offsets into the input."""

    @property
    def start(self) -> int: ...
    @property
    def stop(self) -> int: ...
    @property
    def text(self) -> str: ...

@final
class UncertainSpan:
    """An input span whose spoken interpretation may be ambiguous."""

    @property
    def start(self) -> int: ...
    @property
    def stop(self) -> int: ...
    @property
    def text(self) -> str: ...
    @property
    def reason(self) -> str: ...
    @property
    def category(self) -> _Category: ...
    @property
    def severity(self) -> _Severity: ...

def normalize(text: str) -> str: ...
def normalize_preset(text: str, preset: _Preset) -> str: ...
def normalize_with(text: str, options: NormalizeOptions) -> str: ...
def split_sentences(text: str) -> list[Span]: ...
def tokenize(text: str) -> list[Span]: ...
def flag_uncertain(text: str) -> list[UncertainSpan]: ...
def flag_uncertain_with(text: str, options: NormalizeOptions) -> list[UncertainSpan]: ...
def number_to_words(number: SupportsIndex) -> str: ...
def number_to_words_digit_by_digit(digits: str) -> str: ...
def number_to_ordinal_words(number: SupportsIndex, form: _OrdinalForm = "nom_m") -> str: ...
def number_to_words_case(number: SupportsIndex, case: _Case) -> str: ...
def normalize_abbreviations(text: str) -> str: ...
def expand_abbreviations(text: str) -> str: ...
def transliterate_to_cyrillic(text: str) -> str: ...
def parse_vocabulary(source: str) -> dict[str, str]: ...
def load_vocabulary_tsv(path: str) -> dict[str, str]: ...
def parse_asr_vocabulary(source: str) -> list[str]: ...
def load_asr_vocabulary_tsv(path: str) -> list[str]: ...
