"""The quoted form of a bad choice name in its ValueError message."""

import pytest

import orvela

CASES = "genitive, dative, instrumental, prepositional"


@pytest.mark.parametrize("value, shown", [
    ("", '""'),
    ("родовий", '"родовий"'),
    ("п'ять", '"п\'ять"'),
    (" asr", '" asr"'),
    ('a"b', '"a\\"b"'),
    ("a\\b", '"a\\\\b"'),
    ("\t\r\n\0", '"\\t\\r\\n\\0"'),
    ("\x01\x1f\x7f\x9f", '"\\u{1}\\u{1f}\\u{7f}\\u{9f}"'),
    ("ge\u0301n", '"ge\\u{301}n"'),
    ("\u200b", '"\\u{200b}"'),
    ("\u00ad", '"\\u{ad}"'),
    ("\ufeff\u034f\u1160", '"\\u{feff}\\u{34f}\\u{1160}"'),
    ("\u00a0\u2028\u3000\x85", '"\\u{a0}\\u{2028}\\u{3000}\\u{85}"'),
    ("\ue000\U000f0000\U0010fffd", '"\\u{e000}\\u{f0000}\\u{10fffd}"'),
    ("\u0378", '"\\u{378}"'),
    ("\u00a7\u2014\U0001f3fb", '"\u00a7\u2014\U0001f3fb"'),
])
def test_bad_choice_is_quoted(value, shown):
    with pytest.raises(ValueError) as raised:
        orvela.number_to_words_case(5, value)
    assert str(raised.value) == f"invalid grammatical case {shown}; expected one of: {CASES}"
