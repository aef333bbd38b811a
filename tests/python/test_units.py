"""Clock times, medical notation, percentages and version numbers through the whole chain."""

import pytest

import orvela


@pytest.mark.parametrize("text, expected", [
    # clock times
    ("Зустріч о 10:30.", "Зустріч о десятій годині тридцять хвилин."),
    ("0:00", "опівночі"),
    ("24:00", "опівночі"),
    ("12:00 a.m.", "опівночі"),
    ("12:00 UTC+2", "дванадцять годин за всесвітнім координованим часом плюс дві години"),
    ("о 5-й", "о п'ятій"),
    ("9:15 Europe/Kyiv", "дев'ять годин п'ятнадцять хвилин за київським часом"),
    # medical notation
    ("тиск 120/80 мм рт. ст.", "тиск сто двадцять на вісімдесят міліметрів ртутного стовпа."),
    ("5 мг/мл", "п'ять міліграмів на мілілітр"),
    ("3 рази на день", "три рази на день"),
    ("№ 5", "номер п'ять"),
    # percentages
    ("1%", "один відсоток"),
    ("до 1%", "до одного відсотка"),
    ("до 5%", "до п'яти відсотків"),
    ("ріст +5%", "ріст плюс п'ять відсотків"),
    # version numbers
    ("версія 2.0.1", "версія два крапка нуль крапка один"),
    ("1.05b", "один крапка п'ять бі"),
    ("v2.1", "ві два крапка один"),
])
def test_normalize_reads_units(text, expected):
    assert orvela.normalize(text) == expected


@pytest.mark.parametrize("colon_style, text, expected", [
    ("contextual", "9:5", "дев'ять до п'яти"),
    ("clock", "9:5", "дев'ять годин п'ять хвилин"),
    ("ratio", "9:5", "дев'ять до п'яти"),
    ("contextual", "10:30", "десята година тридцять хвилин"),
    ("ratio", "10:30", "десять до тридцяти"),
])
def test_colon_style_decides_a_bare_colon(colon_style, text, expected):
    options = orvela.NormalizeOptions()
    options.colon_style = colon_style
    assert orvela.normalize_with(text, options) == expected
