"""data/dictionary/uk_words.bin is what tools/build_dictionary.py makes of the
files of hunspell-uk it names, byte for byte, and the script takes no other
files unless told. The package's files are looked for in the folder
ORVELA_HUNSPELL_UK names (tools/test.sh fetches the package there), then in
the system's; the rebuild is skipped, with the reason, when they are not on
the machine or are those of another version."""

import hashlib
import importlib.util
import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SCRIPT = ROOT / "tools" / "build_dictionary.py"


@pytest.fixture(scope="module")
def builder():
    if not SCRIPT.is_file():
        pytest.skip(f"no {SCRIPT} (the tests run outside the source tree)")
    spec = importlib.util.spec_from_file_location("build_dictionary", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def package_folder(builder):
    """The first folder holding the package's two files, or the reason to skip."""
    folders = [os.environ["ORVELA_HUNSPELL_UK"]] if os.environ.get("ORVELA_HUNSPELL_UK") else []
    folders.append(builder.SYSTEM_FOLDER)
    reasons = []
    for folder in folders:
        paths = {name: pathlib.Path(folder) / name for name in builder.INPUTS}
        missing = [name for name, path in paths.items() if not path.is_file()]
        if missing:
            reasons.append(f"no {' or '.join(missing)} in {folder}")
            continue
        other = [name for name, path in paths.items()
                 if hashlib.sha256(path.read_bytes()).hexdigest() != builder.INPUTS[name]]
        if other:
            reasons.append(f"{' and '.join(other)} in {folder} are not those of {builder.SOURCE_PACKAGE}")
            continue
        return folder, None
    return None, "; ".join(reasons) + f" (apt-get download hunspell-uk=1:7.5.0-1, dpkg-deb -x it, " \
                                      "and set ORVELA_HUNSPELL_UK to its usr/share/hunspell)"


def test_the_table_rebuilds_byte_for_byte(builder, tmp_path):
    folder, reason = package_folder(builder)
    if folder is None:
        pytest.skip(reason)
    out = tmp_path / "uk_words.bin"
    builder.run(folder, str(ROOT / "data" / "dictionary" / "additions.tsv"), str(out))
    assert out.read_bytes() == (ROOT / "data" / "dictionary" / "uk_words.bin").read_bytes()


def test_other_files_are_refused_unless_told(builder, tmp_path):
    (tmp_path / "uk_UA.aff").write_text("SET UTF-8\n", encoding="utf-8")
    (tmp_path / "uk_UA.dic").write_text("2\nкіт\nвода\n", encoding="utf-8")
    additions = str(ROOT / "data" / "dictionary" / "additions.tsv")
    out = tmp_path / "words.bin"
    with pytest.raises(SystemExit) as refused:
        builder.run(str(tmp_path), additions, str(out))
    message = str(refused.value)
    assert str(tmp_path / "uk_UA.aff") in message and builder.INPUTS["uk_UA.aff"] in message
    assert "--any-input" in message and not out.exists()

    builder.run(str(tmp_path), additions, str(out), any_input=True)
    assert out.read_bytes().startswith(b"UKWD")

    (tmp_path / "uk_UA.dic").unlink()
    with pytest.raises(SystemExit, match="no .*uk_UA.dic: install hunspell-uk 1:7.5.0-1"):
        builder.run(str(tmp_path), additions, str(out), any_input=True)
