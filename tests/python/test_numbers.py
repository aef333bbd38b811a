"""The number functions: words, argument conversion and errors."""

import concurrent.futures
import operator

import pytest

import orvela

DIGITS = ["нуль", "один", "два", "три", "чотири", "п'ять", "шість", "сім", "вісім", "дев'ять"]
ORDINAL_FORMS = ("nom_m, nom_n, nom_f, nom_pl, gen, dat, prep, loc, pl, loc_pl, acc_f, gen_f, "
                 "ins, ins_f, ins_pl, loc_f")
CASES = "genitive, dative, instrumental, prepositional"
NINES = "дев'ятсот дев'яносто дев'ять"


def digit_by_digit(number):
    return " ".join(DIGITS[int(d)] for d in str(number))


class Five:
    def __index__(self):
        return 5


class Text(str):
    pass


@pytest.mark.parametrize("function, args, kwargs, expected", [
    ("number_to_words", (0,), {}, "нуль"),
    ("number_to_words", (5,), {}, "п'ять"),
    ("number_to_words", (True,), {}, "один"),
    ("number_to_words", (False,), {}, "нуль"),
    ("number_to_words", (Five(),), {}, "п'ять"),
    ("number_to_words", (), {"number": 200}, "двісті"),
    ("number_to_words", (1000,), {}, "тисяча"),
    ("number_to_words", (101000,), {}, "сто одна тисяча"),
    ("number_to_words", (1001000,), {}, "один мільйон тисяча"),
    ("number_to_words", (999999999999999999,), {},
     f"{NINES} квадрильйонів {NINES} трильйонів {NINES} мільярдів {NINES} мільйонів {NINES} тисяч {NINES}"),
    ("number_to_words", (10**18,), {}, "один" + " нуль" * 18),
    ("number_to_words", (2**64 - 1,), {}, digit_by_digit(2**64 - 1)),
    ("number_to_words_digit_by_digit", ("+38 (0)",), {}, "три вісім нуль"),
    ("number_to_words_digit_by_digit", ("abc",), {}, ""),
    ("number_to_words_digit_by_digit", (Text("07"),), {}, "нуль сім"),
    ("number_to_words_digit_by_digit", (), {"digits": "١2"}, "два"),
    ("number_to_ordinal_words", (3,), {}, "третій"),
    ("number_to_ordinal_words", (3, "nom_pl"), {}, "треті"),
    ("number_to_ordinal_words", (), {"number": 3, "form": "gen"}, "третього"),
    ("number_to_ordinal_words", (1000, "gen"), {}, "тисячного"),
    ("number_to_ordinal_words", (2000, "gen"), {}, "двохтисячного"),
    ("number_to_ordinal_words", (2024, Text("nom_m")), {}, "дві тисячі двадцять четвертий"),
    ("number_to_words_case", (0, "genitive"), {}, "нуля"),
    ("number_to_words_case", (0, "prepositional"), {}, "нулі"),
    ("number_to_words_case", (), {"number": 1, "case": "dative"}, "одному"),
    ("number_to_words_case", (1000, "instrumental"), {}, "тисячею"),
    ("number_to_words_case", (2000, "dative"), {}, "двом тисячам"),
    ("number_to_words_case", (21000, "genitive"), {}, "двадцяти однієї тисячі"),
    ("number_to_words_case", (21000, "instrumental"), {}, "двадцятьма однією тисячею"),
])
def test_words(function, args, kwargs, expected):
    assert getattr(orvela, function)(*args, **kwargs) == expected


@pytest.mark.parametrize("call, error, message, notes", [
    # Conversion of an argument: the interpreter's own message, and a note naming it.
    (lambda: orvela.number_to_words(5.0), TypeError, None, ["while processing 'number'"]),
    (lambda: orvela.number_to_words("5"), TypeError, None, ["while processing 'number'"]),
    (lambda: orvela.number_to_words(None), TypeError, None, ["while processing 'number'"]),
    (lambda: orvela.number_to_words(-1), OverflowError, None, ["while processing 'number'"]),
    (lambda: orvela.number_to_words(2**64), OverflowError, None, ["while processing 'number'"]),
    (lambda: orvela.number_to_words_case("5", "gen"), TypeError, None, ["while processing 'number'"]),
    (lambda: orvela.number_to_ordinal_words(3, None), TypeError,
     "'None' is not an instance of 'str'", ["while processing 'form'"]),
    (lambda: orvela.number_to_ordinal_words(3, b"gen"), TypeError,
     "'bytes' object is not an instance of 'str'", ["while processing 'form'"]),
    (lambda: orvela.number_to_words_digit_by_digit(12), TypeError,
     "'int' object is not an instance of 'str'", ["while processing 'digits'"]),
    (lambda: orvela.number_to_words_digit_by_digit("1\ud8002"), UnicodeEncodeError, None,
     ["while processing 'digits'"]),
    # Choice names.
    (lambda: orvela.number_to_words_case(5, "gen"), ValueError,
     f'invalid grammatical case "gen"; expected one of: {CASES}', []),
    (lambda: orvela.number_to_words_case(5, "Genitive"), ValueError,
     f'invalid grammatical case "Genitive"; expected one of: {CASES}', []),
    (lambda: orvela.number_to_ordinal_words(3, "NOM_M"), ValueError,
     f'invalid ordinal form "NOM_M"; expected one of: {ORDINAL_FORMS}', []),
    (lambda: orvela.number_to_ordinal_words(3, "nom"), ValueError,
     f'invalid ordinal form "nom"; expected one of: {ORDINAL_FORMS}', []),
    # Binding.
    (lambda: orvela.number_to_words(), TypeError,
     "number_to_words() missing 1 required positional argument: 'number'", []),
    (lambda: orvela.number_to_words_case(), TypeError,
     "number_to_words_case() missing 2 required positional arguments: 'number', 'case'", []),
    (lambda: orvela.number_to_words_case(5), TypeError,
     "number_to_words_case() missing 1 required positional argument: 'case'", []),
    (lambda: orvela.number_to_words(1, 2), TypeError,
     "number_to_words() takes 1 positional argument but 2 were given", []),
    (lambda: orvela.number_to_ordinal_words(1, "gen", 3), TypeError,
     "number_to_ordinal_words() takes from 1 to 2 positional arguments but 3 were given", []),
    (lambda: orvela.number_to_words(1, number=2), TypeError,
     "number_to_words() got multiple values for argument 'number'", []),
    (lambda: orvela.number_to_words(n=1), TypeError,
     "number_to_words() got an unexpected keyword argument 'n'", []),
])
def test_errors(call, error, message, notes, assert_raises_exactly):
    assert_raises_exactly(call, error, message, notes)


@pytest.mark.parametrize("function, args", [
    ("number_to_words", lambda n: (n,)),
    ("number_to_words_case", lambda n: (n, "instrumental")),
    ("number_to_ordinal_words", lambda n: (n, "loc_f")),
    ("number_to_words_digit_by_digit", lambda n: (str(n),)),
])
def test_threads_agree_with_one_thread(function, args):
    spell = getattr(orvela, function)
    numbers = [n * 7919 + (n % 13) * 10**15 for n in range(3000)]
    expected = [spell(*args(n)) for n in numbers]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda n: spell(*args(n)), numbers))
    assert results == expected
