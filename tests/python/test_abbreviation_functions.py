"""The three stand-alone text functions: abbreviations, vowel-less acronyms
and transliteration."""

from concurrent.futures import ThreadPoolExecutor

import pytest

import orvela

CASES = [
    # normalize_abbreviations
    ("normalize_abbreviations", "вул.", "вулиця."),
    ("normalize_abbreviations", "вул. Хрещатик", "вулиця Хрещатик"),
    ("normalize_abbreviations", "Див. також розділ 2", "Дивись також розділ 2"),
    ("normalize_abbreviations", "зошити і т.д. Далі", "зошити і так далі. Далі"),
    ("normalize_abbreviations", "проф. Іваненко", "професор Іваненко"),
    ("normalize_abbreviations", "Бім.", "Бім."),
    ("normalize_abbreviations", "", ""),
    # expand_abbreviations
    ("expand_abbreviations", "ДТП на трасі", "де те пе на трасі"),
    ("expand_abbreviations", "ДТПшники", "де те пешники"),
    ("expand_abbreviations", "ЗСУ і Б", "ЗСУ і Б"),
    ("expand_abbreviations", "", ""),
    # transliterate_to_cyrillic
    ("transliterate_to_cyrillic", "shch", "шч"),
    ("transliterate_to_cyrillic", "Schmidt", "щмідт"),
    ("transliterate_to_cyrillic", "café señor", "кафе сеньор"),
    ("transliterate_to_cyrillic", "Київ 2024", "Київ 2024"),
    ("transliterate_to_cyrillic", "", ""),
]


@pytest.mark.parametrize("name, text, expected", CASES)
def test_result(name, text, expected):
    assert getattr(orvela, name)(text) == expected


class Text(str):
    pass


@pytest.mark.parametrize("name", ["normalize_abbreviations", "expand_abbreviations", "transliterate_to_cyrillic"])
@pytest.mark.parametrize(
    "call, error",
    [
        (lambda f: f(text="abc"), None),
        (lambda f: f(Text("abc")), None),
        (lambda f: f(), TypeError),
        (lambda f: f("a", "b"), TypeError),
        (lambda f: f(None), TypeError),
        (lambda f: f(b"abc"), TypeError),
        (lambda f: f("\ud800"), UnicodeEncodeError),
    ],
)
def test_arguments(name, call, error):
    function = getattr(orvela, name)
    if error is None:
        assert isinstance(call(function), str)
    else:
        with pytest.raises(error):
            call(function)


def test_threads_share_the_built_tables():
    # The first calls build the tables; concurrent callers must all see them whole.
    def run(case):
        name, text, expected = case
        return getattr(orvela, name)(text) == expected

    with ThreadPoolExecutor(max_workers=8) as pool:
        assert all(pool.map(run, CASES * 20))
