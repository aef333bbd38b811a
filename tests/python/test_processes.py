"""Work spread over processes, as the README shows it: its example runs as
written, and what it says does not pickle indeed does not."""

import pathlib
import pickle
import subprocess
import sys

import pytest

import orvela

README = pathlib.Path(__file__).resolve().parent.parent.parent / "README.md"

TEXTS = {
    "a.txt": ["Зустріч 12.05.2024 о 10:30, вхід $5.", "5–10 км"],
    "b.txt": ["Ціна: 150 грн.", "", "з 1 по 3 травня"],
}


def readme_example():
    text = README.read_text(encoding="utf-8")
    start = text.index("```python\n", text.index("<!-- read_aloud.py")) + len("```python\n")
    return text[start:text.index("\n```", start)]


def test_the_readme_example_reads_files_in_worker_processes(tmp_path):
    script = tmp_path / "read_aloud.py"
    script.write_text(readme_example(), encoding="utf-8")
    for name, lines in TEXTS.items():
        (tmp_path / name).write_text("".join(line + "\n" for line in lines), encoding="utf-8")
    run = subprocess.run([sys.executable, str(script), *TEXTS], cwd=tmp_path, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    assert sorted(run.stdout.split()) == sorted(TEXTS)
    options = orvela.NormalizeOptions("tts_friendly")
    options.range_style = "from_to"
    for name, lines in TEXTS.items():
        expected = [orvela.normalize_with(line, options) for line in lines]
        assert (tmp_path / (name + ".spoken")).read_text(encoding="utf-8").split("\n")[:-1] == expected


@pytest.mark.parametrize("make", [
    lambda: orvela.NormalizeOptions(),
    lambda: orvela.tokenize("Ціна: 5 грн.")[0],
    lambda: orvela.flag_uncertain("о 10:30")[0],
])
def test_options_and_spans_do_not_pickle(make):
    with pytest.raises(TypeError):
        pickle.dumps(make())
