"""The user vocabulary functions: TSV text or file in, dict or list out, and
the exceptions of their failures, which are those open() and reading the file
as UTF-8 text would raise."""

import contextlib
import os
import pathlib
import signal
import subprocess
import sys
import threading
import time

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


LOADERS = ["load_vocabulary_tsv", "load_asr_vocabulary_tsv"]

# The loaders' size limit, 64 MiB.
LIMIT = 64 * 1024 * 1024

# The number of the openat system call, which open() makes.
OPENAT = {"x86_64": 257, "aarch64": 56}.get(os.uname().machine)


def in_open(thread):
    """Whether the thread of this native id waits in the openat system call."""
    with open(f"/proc/self/task/{thread}/syscall", encoding="ascii") as status:
        return status.read().split()[0] == str(OPENAT)


# How long a helper of these tests waits for what should come at once.
PATIENCE = 20


def eventually(condition):
    """Whether `condition()` becomes true within PATIENCE seconds, asked every 10 ms."""
    for _ in range(PATIENCE * 100):
        if condition():
            return True
        time.sleep(0.01)
    return False


def file_of(content):
    def make(tmp_path):
        path = tmp_path / "words.tsv"
        path.write_bytes(content)
        return contextlib.nullcontext(str(path))
    return make


def sparse_file(size):
    """A file of `size` zero bytes that takes no room on the disk."""
    def make(tmp_path):
        path = tmp_path / "sparse.tsv"
        with open(path, "wb") as file:
            file.truncate(size)
        return contextlib.nullcontext(str(path))
    return make


def named(path):
    return lambda tmp_path: contextlib.nullcontext(path)


class Interrupted(Exception):
    """Raised by a signal handler of these tests."""


def pipe(content, signal_handler=None):
    """A named pipe with no writer, which a second Python thread opens and
    writes `content` to once the caller (this thread) waits in open() for it:
    the second thread gets there only if the waiting call lets other threads
    run. With `signal_handler`, the second thread first interrupts the wait
    with SIGUSR1, handled by `signal_handler` in this thread; when that
    raises, the call gives up and nothing is written.

    A call that kept the interpreter lock while it waits would stop both
    threads for good: another process then opens the pipe after PATIENCE seconds, which ends
    the wait with no content, and the test fails instead of hanging."""
    @contextlib.contextmanager
    def make(tmp_path):
        if OPENAT is None or not os.path.exists(f"/proc/self/task/{threading.get_native_id()}/syscall"):
            pytest.skip("no way to see that a thread waits in open()")
        path = tmp_path / "pipe.tsv"
        os.mkfifo(path)
        caller = threading.get_native_id()
        seen = {}
        handled = threading.Event()

        def handle(signum, frame):
            handled.set()
            signal_handler()

        def feed():
            seen["waiting"] = eventually(lambda: in_open(caller))
            if signal_handler is not None:
                signal.pthread_kill(threading.main_thread().ident, signal.SIGUSR1)
                seen["handled"] = handled.wait(PATIENCE)
                if signal_handler is raise_interrupted:
                    return
                seen["waiting again"] = eventually(lambda: in_open(caller))
            # Not blocking: with no reader left this fails at once (ENXIO).
            with open(os.open(path, os.O_WRONLY | os.O_NONBLOCK), "wb") as writer:
                os.set_blocking(writer.fileno(), True)
                writer.write(content)

        previous = signal.signal(signal.SIGUSR1, handle) if signal_handler else None
        rescue = subprocess.Popen([sys.executable, "-c", "import sys, time; time.sleep(float(sys.argv[1])); "
                                   "open(sys.argv[2], 'wb').close()", str(PATIENCE), str(path)])
        feeder = threading.Thread(target=feed)
        feeder.start()
        try:
            yield str(path)
        finally:
            feeder.join(PATIENCE)
            rescue.kill()
            rescue.wait()
            if signal_handler:
                signal.signal(signal.SIGUSR1, previous)
        assert not feeder.is_alive()
        assert seen["waiting"], "the second thread did not run while the call waited in open()"
        if signal_handler is not None:
            assert seen["handled"]
        if signal_handler is ignore_signal:
            assert seen["waiting again"], "the call did not wait again after the signal"
    return make


def ignore_signal():
    pass


def raise_interrupted():
    raise Interrupted("stop waiting")


@pytest.mark.parametrize("function", LOADERS)
@pytest.mark.parametrize("make, error, message", [
    pytest.param(named("/dev/zero"), ValueError,
                 "vocabulary file '/dev/zero' is larger than 67108864 bytes", id="endless-device"),
    pytest.param(sparse_file(LIMIT + 1), ValueError, "sparse.tsv' is larger than 67108864 bytes",
                 id="one-byte-over-the-limit"),
    pytest.param(sparse_file(LIMIT), ValueError, "vocabulary line 1: expected ", id="at-the-limit"),
    pytest.param(pipe(b"word\n\xff"), UnicodeDecodeError, "pipe.tsv'", id="pipe"),
    pytest.param(pipe(b"# nothing\n", ignore_signal), ValueError, "vocabulary file is missing ",
                 id="pipe-signal-handled"),
    pytest.param(pipe(b"", raise_interrupted), Interrupted, "stop waiting", id="pipe-signal-raises"),
    pytest.param(file_of(b"word\n\xff\n"), UnicodeDecodeError,
                 "can't decode byte 0xff in position 5: invalid start byte in vocabulary file '", id="not-utf8"),
    pytest.param(file_of(b"word\n\xed\xa0\x80\n"), UnicodeDecodeError,
                 "position 5: invalid continuation byte", id="surrogate"),
    pytest.param(file_of(b"word\n\xc0\xaf\n"), UnicodeDecodeError, "position 5: invalid start byte",
                 id="overlong"),
    pytest.param(named("a\0b.tsv"), ValueError, "embedded null byte", id="nul-in-name"),
    pytest.param(file_of(b""), ValueError, "vocabulary file is missing ", id="empty"),
])
def test_load_errors(tmp_path, function, make, error, message):
    with make(tmp_path) as path:
        with pytest.raises(error) as raised:
            getattr(orvela, function)(path)
    assert type(raised.value) is error
    assert message in str(raised.value)
    if error is ValueError:
        assert raised.value.args == (str(raised.value),)
    if error is UnicodeDecodeError:
        assert str(raised.value).endswith(f" in vocabulary file {path!r}")


def test_nul_in_the_name_raises_as_open_does():
    with pytest.raises(ValueError) as expected:
        open("a\0b.tsv", encoding="utf-8")
    for function in LOADERS:
        with pytest.raises(ValueError) as raised:
            getattr(orvela, function)("a\0b.tsv")
        assert type(raised.value) is ValueError and raised.value.args == expected.value.args


@pytest.mark.parametrize("content", [
    b"word\n\xff\n",
    b"\x80word\n",
    b"word\n\xc0\xaf\n",
    b"word\n\xe0\x80\x80\n",
    b"word\n\xed\xa0\x80\n",
    b"word\n\xed\xa0",
    b"word\n\xe4\xb8",
    b"word\n\xe4\xb8A\n",
    b"word\n\xf0\x9f\x98",
    b"word\n\xf0\x9f\x98A\n",
    b"word\n\xf4\x90\x80\x80\n",
    b"word\n\xf5\n",
    "word\nї\n".encode() * 20000 + b"\xd1\n",
])
def test_not_utf8_raises_as_reading_with_open_does(tmp_path, content):
    """The same UnicodeDecodeError as open(path, encoding="utf-8").read():
    the bytes read, where the first fault starts and ends, and why, the file
    named after the reason."""
    path = tmp_path / "words.tsv"
    path.write_bytes(content)
    with pytest.raises(UnicodeDecodeError) as expected, open(path, encoding="utf-8") as file:
        file.read()
    for function in LOADERS:
        with pytest.raises(UnicodeDecodeError) as raised:
            getattr(orvela, function)(str(path))
        error = raised.value
        assert type(error) is UnicodeDecodeError
        assert (error.encoding, error.object, error.start, error.end) == (
            expected.value.encoding, expected.value.object, expected.value.start, expected.value.end)
        assert error.reason == f"{expected.value.reason} in vocabulary file {str(path)!r}"


def test_a_name_that_is_not_utf8_names_the_file_open_opens(tmp_path):
    """A file name with bytes that are not UTF-8, as os.listdir() gives it
    (each such byte a lone surrogate), is encoded back as open() does."""
    name = os.fsencode(tmp_path) + b"/w\xf6rter.tsv"
    with open(name, "wb") as file:
        file.write(b"word\nWort\n")
    path = os.fsdecode(name)
    assert orvela.load_asr_vocabulary_tsv(path) == ["Wort"]


def test_running_out_of_memory_raises_memory_error(tmp_path):
    """A file that the memory left cannot hold (here, under a cap on the
    address space) raises MemoryError, as reading it with open() would."""
    if "libasan" in os.environ.get("LD_PRELOAD", ""):
        pytest.skip("under AddressSanitizer an allocation that fails ends the process")
    path = tmp_path / "large.tsv"
    with open(path, "wb") as file:
        file.truncate(LIMIT)
    script = (
        "import resource, orvela\n"
        "used = int(open('/proc/self/statm').read().split()[0]) * resource.getpagesize()\n"
        "resource.setrlimit(resource.RLIMIT_AS, (used + (16 << 20), resource.getrlimit(resource.RLIMIT_AS)[1]))\n"
        "try:\n"
        f"    orvela.load_asr_vocabulary_tsv({str(path)!r})\n"
        "except BaseException as error:\n"
        "    print(type(error).__module__, type(error).__name__)\n"
    )
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    assert (run.returncode, run.stdout, run.stderr) == (0, "builtins MemoryError\n", "")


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
