"""The type information shipped with orvela: it describes the module as it
is (stubtest), a file using every name passes `mypy --strict`, each misuse
below is an error of the expected kind, its Literal aliases name exactly the
choices the module accepts, and its docstrings open as the module's do."""

import ast
import os
import pathlib
import re
import runpy
import subprocess
import sys
import typing

import pytest

import orvela

# The test extra installs mypy; with ORVELA_REQUIRE_TEST_TOOLS set (as the
# wheel check sets it) its absence fails instead of skipping.
try:
    import mypy  # noqa: F401
except ImportError:
    if os.environ.get("ORVELA_REQUIRE_TEST_TOOLS"):
        raise
    pytest.skip("needs mypy (the test extra installs it)", allow_module_level=True)

TYPING = pathlib.Path(__file__).resolve().parent.parent / "typing"
EVERY_NAME = TYPING / "every_name.py"
STUB = pathlib.Path(orvela.__file__).with_name("__init__.pyi")  # as installed

# A statement that misuses the module, and the mypy error code it must raise.
MISUSES = [
    ('orvela.normalize(b"5 km")', "arg-type"),
    ("orvela.normalize(None)", "arg-type"),
    ('orvela.normalize_preset("x", preset=1)', "arg-type"),
    ('orvela.normalize_with("x", "default")', "arg-type"),
    ('orvela.flag_uncertain_with("x", None)', "arg-type"),
    ('orvela.number_to_words("5")', "arg-type"),
    ("orvela.number_to_words(5.0)", "arg-type"),
    ("orvela.number_to_ordinal_words(3, form=None)", "arg-type"),
    ("orvela.number_to_words_case(5)", "call-arg"),
    ('orvela.load_vocabulary_tsv(pathlib.Path("v.tsv"))', "arg-type"),
    ('orvela.tokenize("x")[0].text.decode()', "attr-defined"),
    ('orvela.split_sentences("x")[0].start = 1', "misc"),
    ('orvela.flag_uncertain("x")[0].category = "date"', "misc"),
    ("orvela.NormalizeOptions().validate_dates = 1", "assignment"),
    ("orvela.NormalizeOptions().vocabulary = [('a', 'b')]", "assignment"),
    ("orvela.NormalizeOptions().asr_vocabulary = [1]", "list-item"),
    # The getters return copies: a change made in place would be lost.
    ('orvela.NormalizeOptions().vocabulary["x"] = "y"', "index"),
    ('orvela.NormalizeOptions().vocabulary.update(x="y")', "attr-defined"),
    ('orvela.NormalizeOptions().asr_vocabulary.append("x")', "attr-defined"),
    ("orvela.NormalizeOptions(None)", "arg-type"),
    ("orvela.NormalizeOptions().colour = 1", "attr-defined"),
    ('text: bytes = orvela.normalize("x")', "assignment"),
    ("class Derived(orvela.Span): pass", "misc"),
    # Only the accepted names of a choice type-check.
    ('orvela.normalize_preset("x", "tts")', "arg-type"),
    ('orvela.normalize_preset("x", str("default"))', "arg-type"),
    ('orvela.NormalizeOptions("TTS_FRIENDLY")', "arg-type"),
    ('orvela.NormalizeOptions.from_preset(preset="search")', "arg-type"),
    ('orvela.number_to_words_case(5, "gen")', "arg-type"),
    ('orvela.number_to_ordinal_words(3, form="nom")', "arg-type"),
    ('orvela.NormalizeOptions().date_style = "Spoken"', "assignment"),
    ('orvela.NormalizeOptions().range_style = "from-to"', "assignment"),
    ('orvela.NormalizeOptions().input_tolerance = "ASR"', "assignment"),
    ('severity: typing.Literal["warning"] = orvela.flag_uncertain("x")[0].severity', "assignment"),
]


def mypy(path, folder):
    run = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-incremental", "--show-error-codes",
         "--cache-dir", str(folder / "cache"), str(path)],
        capture_output=True, text=True, cwd=folder)
    return run.returncode, run.stdout + run.stderr


def test_stubs_describe_the_module(tmp_path):
    # The allowlist names what the stub has for checkers only, each with its reason.
    run = subprocess.run([sys.executable, "-m", "mypy.stubtest", "orvela",
                          "--allowlist", str(TYPING / "stubtest_allowlist.txt")],
                         capture_output=True, text=True, cwd=tmp_path)
    assert run.returncode == 0, run.stdout + run.stderr


def stub_docstrings():
    """The docstring of each function, class and property of the stub, by its
    dotted name (a property's setter and the stub of a method have none)."""
    found = {}

    def visit(nodes, prefix):
        for node in nodes:
            if isinstance(node, (ast.FunctionDef, ast.ClassDef)) and ast.get_docstring(node):
                found[prefix + node.name] = ast.get_docstring(node)
            if isinstance(node, ast.ClassDef):
                visit(node.body, prefix + node.name + ".")
    visit(ast.parse(STUB.read_text(encoding="utf-8")).body, "")
    return found


def test_stub_docstrings_open_as_the_modules():
    # What an editor shows from the stub starts with help()'s text, and every
    # function has one.
    docs = stub_docstrings()
    functions = [name for name in orvela.__all__ if callable(getattr(orvela, name)) and name[0].islower()]
    assert set(functions) <= set(docs)
    for name, doc in docs.items():
        target = orvela
        for part in name.split("."):
            target = getattr(target, part)
        assert doc.startswith(target.__doc__), name


def test_each_choice_alias_names_what_the_module_accepts():
    # Each alias's names are those a bad name's ValueError lists, in that order.
    namespace = {"Literal": typing.Literal, "TypeAlias": typing.TypeAlias}
    aliases = []
    for node in ast.parse(STUB.read_text(encoding="utf-8")).body:
        if isinstance(node, ast.AnnAssign) and ast.unparse(node.annotation) == "TypeAlias":
            exec(ast.unparse(node), namespace)
            aliases.append(node.target.id)
    bad_calls = {
        "Preset": lambda: orvela.NormalizeOptions("?"),
        "Case": lambda: orvela.number_to_words_case(5, "?"),
        "OrdinalForm": lambda: orvela.number_to_ordinal_words(3, "?"),
    }
    for attribute in CHOICE_ATTRIBUTES:
        alias = attribute.title().replace("_", "")

        def bad_option(attribute=attribute):
            options = orvela.NormalizeOptions()
            setattr(options, attribute, "?")
            orvela.normalize_with("", options)
        bad_calls[alias] = bad_option
    for alias, call in bad_calls.items():
        with pytest.raises(ValueError) as raised:
            call()
        accepted = str(raised.value).split("expected one of: ")[1].split(", ")
        assert list(typing.get_args(namespace[alias])) == accepted, alias
    # The two an uncertain span's attributes take; only the module's output shows their names.
    assert set(aliases) - set(bad_calls) == {"Category", "Severity"}


CHOICE_ATTRIBUTES = ["quote_style", "range_style", "phone_style", "symbol_style", "date_style", "colon_style",
                     "numeric_date_order", "currency_symbol_policy", "input_tolerance"]


def test_a_file_using_every_name_passes_strict_checking(tmp_path):
    code, output = mypy(EVERY_NAME, tmp_path)
    assert code == 0, output
    runpy.run_path(str(EVERY_NAME))["main"]()  # and it runs as written


def test_the_file_uses_every_public_name():
    used = set(re.findall(r"orvela\.(\w+)", EVERY_NAME.read_text(encoding="utf-8")))
    assert set(orvela.__all__) - used == set()


def test_each_misuse_is_an_error(tmp_path):
    lines = ["import pathlib", "import typing", "import orvela", ""]
    first = len(lines) + 1
    lines += [statement for statement, _ in MISUSES]
    path = tmp_path / "misuses.py"
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    code, output = mypy(path, tmp_path)
    assert code == 1, output
    found = {}
    for line, error in re.findall(r"misuses\.py:(\d+): error: .*\[([\w-]+)\]$", output, re.MULTILINE):
        found.setdefault(int(line), set()).add(error)
    for number, (statement, error) in enumerate(MISUSES, start=first):
        assert error in found.pop(number, set()), f"{statement}: {output}"
    assert not found, output
