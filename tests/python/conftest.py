"""What the test files share."""

import collections
import os
import pathlib
import re

import pytest


@pytest.fixture
def assert_raises_exactly():
    """A check that `call()` raises `error` itself (not a subclass), with the
    message `message` (None: any message) and the notes `notes`."""
    def check(call, error, message, notes):
        with pytest.raises(error) as raised:
            call()
        assert type(raised.value) is error
        if message is not None:
            assert str(raised.value) == message
        assert getattr(raised.value, "__notes__", []) == notes
    return check


SHARED = pathlib.Path(__file__).resolve().parent / "../../../shared"


def shared_text(relative):
    """The text of a file of the shared folder beside the repository. A clone
    on its own has none, and the tests that read it skip; with
    ORVELA_REQUIRE_CORPUS set (as CI sets it) a missing file fails instead."""
    path = SHARED / relative
    if not path.is_file():
        if os.environ.get("ORVELA_REQUIRE_CORPUS"):
            pytest.fail(f"ORVELA_REQUIRE_CORPUS is set and {path} is missing")
        pytest.skip(f"needs the shared folder ../shared beside the repository (no {path.resolve()})")
    return path.read_text(encoding="utf-8")


def pytest_terminal_summary(terminalreporter):
    """One line that says why tests skipped, by reason, the details in
    brackets left out: "skipped: 17 need the shared folder ...; 2 need ..."."""
    reasons = collections.Counter()
    for report in terminalreporter.stats.get("skipped", []):
        reason = report.longrepr[2] if isinstance(report.longrepr, tuple) else str(report.longrepr)
        reasons[re.sub(r"^Skipped: | \(.*\)$", "", reason)] += 1
    if reasons:
        terminalreporter.write_line("skipped: " + "; ".join(
            f"{count} {re.sub(r'^needs ', 'need ', reason) if count > 1 else reason}"
            for reason, count in reasons.most_common()))


@pytest.fixture(scope="session")
def corpus():
    """The real-prose corpus, one paragraph a line."""
    return shared_text("corpus/uk-real.txt")
