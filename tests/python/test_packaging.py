"""What the installed distribution tells a packager: metadata 2.4 with a
licence expression covering what the module links in, and every licence text
shipped with it."""

import importlib.metadata

import pytest

DIST = importlib.metadata.distribution("orvela")

# Licence file, and a text it must hold.
LICENCES = [
    ("LICENSE", "Copyright (c) The orvela developers"),
    ("licenses/PCRE2.txt", "University of Cambridge"),
    ("licenses/PCRE2.txt", "src/sljit/*"),
    ("licenses/utf8proc.txt", "Unicode, Inc."),
    ("licenses/hunspell-uk.txt", "MOZILLA PUBLIC LICENSE"),
    ("licenses/hunspell-uk.txt", "Andriy Rysin"),
    # MPL-1.1: where the source form of the dictionary the module carries is found.
    ("licenses/hunspell-uk.txt", "Debian package hunspell-uk, version 1:7.5.0-1"),
    ("licenses/hunspell-uk.txt", "uk_UA.aff  af2b3cf5281fbb7cb936f638d03714b0da4a1abba386643c41e99b859c2781bf"),
    ("licenses/hunspell-uk.txt", "uk_UA.dic  a81e4b955c0f1425f25fb5e5de0b34c5a01b93ec7637b20f6088f24bf9365b7a"),
    ("licenses/hunspell-uk.txt", "tools/build_dictionary.py"),
]


def test_metadata_version_and_licence_expression():
    assert DIST.metadata["Metadata-Version"] == "2.4"
    assert DIST.metadata["License-Expression"] == (
        "MIT AND BSD-3-Clause WITH PCRE2-exception AND BSD-2-Clause AND Unicode-DFS-2015 AND MPL-1.1")
    assert "License" not in DIST.metadata
    assert not any(c.startswith("License ::") for c in DIST.metadata.get_all("Classifier"))
    assert "Typing :: Typed" in DIST.metadata.get_all("Classifier")
    assert DIST.metadata.get_all("Project-URL") is None


@pytest.mark.parametrize("path, text", LICENCES)
def test_licence_texts_are_shipped(path, text):
    assert path in DIST.metadata.get_all("License-File")
    assert text in DIST.read_text(f"licenses/{path}")
