"""The user vocabulary functions: TSV text or file in, dict or list out, and
the OSError and ValueError of their failures."""

import os
import pathlib

import pytest

import orvela

HEADER = "latin\tcyrillic\n"


@pytest.mark.parametrize("source, expected", [
    (HEADER, {}),
    (HEADER + "Docker\tдокер\n", {"docker": "докер"}),
    ("\ufefflatin\tcyrillic\r\nrock-n-roll\tрок-н-рол\r\no'reilly\tо'райлі\r\n",
     {"rock-n-roll": "рок-н-рол", "o'reilly": "о'райлі"}),
    ("# readings\n\n" + HEADER + "# rows\n\nwifi\tвайфай\n\n", {"wifi": "вайфай"}),
    (HEADER + "iOS\tай о ес", {"ios": "ай о ес"}),
    (HEADER + "a\tнова мова\n", {"a": "нова мова"}),
])
def test_parse_vocabulary(source, expected):
    assert orvela.parse_vocabulary(source) == expected
    assert orvela.parse_vocabulary(source=source) == expected


@pytest.mark.parametrize("source, expected", [
    ("word\n", []),
    ("\ufeffword\r\nШІ\r\nші\r\nШІ\r\n", ["ШІ", "ші", "ШІ"]),
    ("# words\nword\n# phrases\nштучний інтелект\n\n", ["штучний інтелект"]),
    ("word\n\ufeffбот", ["\ufeffбот"]),
])
def test_parse_asr_vocabulary(source, expected):
    assert orvela.parse_asr_vocabulary(source) == expected


@pytest.mark.parametrize("function, source, message", [
    ("parse_vocabulary", "", "vocabulary file is missing latin\tcyrillic header"),
    ("parse_vocabulary", "# only a comment\n\n", "vocabulary file is missing latin\tcyrillic header"),
    ("parse_vocabulary", "Latin\tcyrillic\n", "vocabulary line 1: expected latin\tcyrillic header"),
    ("parse_vocabulary", "\n" + HEADER.strip() + " \n", "vocabulary line 2: expected latin\tcyrillic header"),
    ("parse_vocabulary", HEADER + "# comment\nmp3\tемпетрі\n", "vocabulary line 3: latin must be one ASCII Latin word"),
    ("parse_vocabulary", HEADER + "docker\n", "vocabulary line 2: expected two columns"),
    ("parse_vocabulary", HEADER + "docker\tдокер\t\n", "vocabulary line 2: expected two columns"),
    ("parse_vocabulary", HEADER + "docker\t докер\n",
     "vocabulary line 2: cyrillic must be nonempty without surrounding whitespace"),
    ("parse_vocabulary", HEADER + "docker\tдокер\u00a0\n",
     "vocabulary line 2: cyrillic must be nonempty without surrounding whitespace"),
    ("parse_vocabulary", HEADER + "apple\tепл\nApple\tеппл\n", "vocabulary line 3: duplicate latin word"),
    ("parse_vocabulary", HEADER + "\ufeffapple\tепл\n", "vocabulary line 2: latin must be one ASCII Latin word"),
    ("parse_asr_vocabulary", "", "vocabulary file is missing a `word` header"),
    ("parse_asr_vocabulary", "Word\n", "vocabulary line 1: expected a `word` header"),
    ("parse_asr_vocabulary", "word\nбот\tbot\n", "vocabulary line 2: expected a single column"),
    ("parse_asr_vocabulary", "word\n# c\n   \n", "vocabulary line 3: word must be nonempty without surrounding whitespace"),
])
def test_parse_errors(function, source, message):
    with pytest.raises(ValueError) as raised:
        getattr(orvela, function)(source)
    assert type(raised.value) is ValueError
    assert raised.value.args == (message,)


@pytest.mark.parametrize("function, content, expected", [
    ("load_vocabulary_tsv", (HEADER + "Docker\tдокер\n").encode(), {"docker": "докер"}),
    ("load_vocabulary_tsv", b"\xef\xbb\xbflatin\tcyrillic\r\nwifi\t\xd0\xb2\xd0\xb0\xd0\xb9\xd1\x84\xd0\xb0\xd0\xb9\r\n",
     {"wifi": "вайфай"}),
    ("load_asr_vocabulary_tsv", "word\nШІ\nштучний інтелект\n".encode(), ["ШІ", "штучний інтелект"]),
])
def test_load(tmp_path, monkeypatch, function, content, expected):
    path = tmp_path / "vocabulary.tsv"
    path.write_bytes(content)
    assert getattr(orvela, function)(str(path)) == expected
    monkeypatch.chdir(tmp_path)
    assert getattr(orvela, function)(path="vocabulary.tsv") == expected


@pytest.mark.parametrize("function", ["load_vocabulary_tsv", "load_asr_vocabulary_tsv"])
@pytest.mark.parametrize("name, mode, error", [
    ("missing.tsv", None, FileNotFoundError),
    ("", None, FileNotFoundError),
    (".", None, IsADirectoryError),
    ("locked.tsv", 0o000, PermissionError),
    ("missing/vocabulary.tsv", None, FileNotFoundError),
])
def test_file_errors_are_raised_as_open_raises_them(tmp_path, monkeypatch, function, name, mode, error):
    monkeypatch.chdir(tmp_path)
    if mode is not None:
        if os.geteuid() == 0:
            pytest.skip("needs a user other than root (root reads a file whatever its mode)")
        (tmp_path / name).write_text("word\n")
        (tmp_path / name).chmod(mode)
    with pytest.raises(OSError) as expected:
        open(name, encoding="utf-8")
    with pytest.raises(error) as raised:
        getattr(orvela, function)(name)
    assert type(raised.value) is type(expected.value) is error
    assert (raised.value.errno, raised.value.strerror, raised.value.filename) == (
        expected.value.errno, expected.value.strerror, name)
    assert str(raised.value) == str(expected.value)


@pytest.mark.parametrize("function", ["load_vocabulary_tsv", "load_asr_vocabulary_tsv"])
@pytest.mark.parametrize("content, name, error, message", [
    (b"word\n\xff\n", "bad.tsv", OSError, "stream did not contain valid UTF-8"),
    (b"word\n\xed\xa0\x80\n", "surrogate.tsv", OSError, "stream did not contain valid UTF-8"),
    (b"word\n\xc0\xaf\n", "overlong.tsv", OSError, "stream did not contain valid UTF-8"),
    (None, "a\0b.tsv", OSError, "file name contained an unexpected NUL byte"),
    (b"", "empty.tsv", ValueError, None),
])
def test_load_errors(tmp_path, function, content, name, error, message):
    path = tmp_path / name if name else pathlib.Path("")
    if isinstance(content, bytes):
        path.write_bytes(content)
    with pytest.raises(error) as raised:
        getattr(orvela, function)(str(path) if name else "")
    assert type(raised.value) is error
    if message is None:
        assert str(raised.value).startswith("vocabulary file is missing ")
        return
    assert raised.value.args == (message,)
    assert (raised.value.errno, raised.value.strerror, raised.value.filename) == (None, None, None)
    assert not hasattr(raised.value, "__notes__")


@pytest.mark.parametrize("call, error, message, notes", [
    (lambda: orvela.load_vocabulary_tsv(pathlib.Path("vocabulary.tsv")), TypeError,
     "'PosixPath' object is not an instance of 'str'", ["while processing 'path'"]),
    (lambda: orvela.load_asr_vocabulary_tsv(b"vocabulary.tsv"), TypeError,
     "'bytes' object is not an instance of 'str'", ["while processing 'path'"]),
    (lambda: orvela.load_asr_vocabulary_tsv("a\ud800"), UnicodeEncodeError, None, ["while processing 'path'"]),
    (lambda: orvela.parse_vocabulary(None), TypeError, "'None' is not an instance of 'str'",
     ["while processing 'source'"]),
    (lambda: orvela.parse_asr_vocabulary(["word"]), TypeError, "'list' object is not an instance of 'str'",
     ["while processing 'source'"]),
    (lambda: orvela.parse_asr_vocabulary(), TypeError,
     "parse_asr_vocabulary() missing 1 required positional argument: 'source'", []),
    (lambda: orvela.load_vocabulary_tsv("a", "b"), TypeError,
     "load_vocabulary_tsv() takes 1 positional argument but 2 were given", []),
    (lambda: orvela.parse_vocabulary(text="x"), TypeError,
     "parse_vocabulary() got an unexpected keyword argument 'text'", []),
])
def test_argument_errors(call, error, message, notes, assert_raises_exactly):
    assert_raises_exactly(call, error, message, notes)


def test_parsed_vocabulary_feeds_the_options():
    options = orvela.NormalizeOptions()
    options.vocabulary = orvela.parse_vocabulary(HEADER + "Docker\tдокер\n")
    options.asr_vocabulary = orvela.parse_asr_vocabulary("word\nШІ\n")
    assert options.vocabulary == {"docker": "докер"} and options.asr_vocabulary == ["ШІ"]
