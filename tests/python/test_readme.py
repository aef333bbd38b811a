"""The README's Python examples, run as written: each prints what the README
shows under it (the ```pycon blocks, one session in order)."""

import doctest
import pathlib
import re

README = pathlib.Path(__file__).resolve().parent.parent.parent / "README.md"


def test_the_examples_print_what_the_readme_shows():
    text = README.read_text(encoding="utf-8")
    blocks = [(text.count("\n", 0, match.start(1)), match[1])
              for match in re.finditer(r"^```pycon\n(.*?)^```$", text, re.MULTILINE | re.DOTALL)]
    assert blocks
    parser, runner = doctest.DocTestParser(), doctest.DocTestRunner()
    names, report = {}, []
    for line, block in blocks:
        test = parser.get_doctest(block, names, "README.md", str(README), line)
        runner.run(test, out=report.append, clear_globs=False)
        names = test.globs  # what a block defines, the next one uses
    assert runner.failures == 0, "".join(report)
