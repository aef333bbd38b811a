"""What the test files share."""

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
