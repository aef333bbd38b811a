# Type information for the extension module orvela (this package's __init__
# is the compiled module itself).

from collections.abc import Sequence
from typing import Final, SupportsIndex, final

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

MAX_SPELLED_NUMBER: Final[int]
__version__: Final[str]

@final
class NormalizeOptions:
    """Configuration for `normalize_with` and `flag_uncertain_with`."""

    def __new__(cls, preset: str = "default") -> NormalizeOptions: ...
    @staticmethod
    def from_preset(preset: str) -> NormalizeOptions: ...
    def copy(self) -> NormalizeOptions: ...
    expand_known_acronyms: bool
    spell_unknown_acronyms: bool
    normalize_english_words: bool
    transliterate_latin: bool
    repair_homoglyphs: bool
    validate_dates: bool
    parse_thousand_separators: bool
    normalize_network_addresses: bool
    quote_style: str
    range_style: str
    phone_style: str
    symbol_style: str
    date_style: str
    colon_style: str
    numeric_date_order: str
    currency_symbol_policy: str
    input_tolerance: str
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
    def category(self) -> str: ...
    @property
    def severity(self) -> str: ...

def normalize(text: str) -> str: ...
def normalize_preset(text: str, preset: str) -> str: ...
def normalize_with(text: str, options: NormalizeOptions) -> str: ...
def split_sentences(text: str) -> list[Span]: ...
def tokenize(text: str) -> list[Span]: ...
def flag_uncertain(text: str) -> list[UncertainSpan]: ...
def flag_uncertain_with(text: str, options: NormalizeOptions) -> list[UncertainSpan]: ...
def number_to_words(number: SupportsIndex) -> str: ...
def number_to_words_digit_by_digit(digits: str) -> str: ...
def number_to_ordinal_words(number: SupportsIndex, form: str = "nom_m") -> str: ...
def number_to_words_case(number: SupportsIndex, case: str) -> str: ...
def normalize_abbreviations(text: str) -> str: ...
def expand_abbreviations(text: str) -> str: ...
def transliterate_to_cyrillic(text: str) -> str: ...
def parse_vocabulary(source: str) -> dict[str, str]: ...
def load_vocabulary_tsv(path: str) -> dict[str, str]: ...
def parse_asr_vocabulary(source: str) -> list[str]: ...
def load_asr_vocabulary_tsv(path: str) -> list[str]: ...
