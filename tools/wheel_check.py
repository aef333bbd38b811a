"""Builds the wheel and checks it as a user would get it:
- the extension is a stable-ABI (abi3) build for CPython 3.11+ (abi3audit);
- it needs neither PCRE2 nor utf8proc at run time: its NEEDED entries name
  neither, and auditwheel finds no external library;
- installed into a fresh virtual environment of every CPython 3.11+ on the
  machine (pyenv's and the system's), it passes the whole Python test suite.

Usage: python tools/wheel_check.py  (with the build tools, auditwheel and
abi3audit installed in that Python, as tools/test.sh arranges)."""

import glob
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
WHEEL_DIR = ROOT / "build" / "wheel"
BUNDLED = re.compile(r"pcre2|utf8proc", re.IGNORECASE)
TEST_TOOLS = ["pytest", "mypy"]


def run(*command, **options):
    return subprocess.run([str(part) for part in command], check=True, **options)


def build_wheel():
    shutil.rmtree(WHEEL_DIR, ignore_errors=True)
    run(sys.executable, "-m", "pip", "wheel", "-q", "--disable-pip-version-check", "--no-deps",
        "--no-build-isolation", "-w", WHEEL_DIR, ROOT)
    (wheel,) = WHEEL_DIR.glob("orvela-*.whl")
    print(" ", wheel.name)
    return wheel


def check_dependencies(wheel):
    with tempfile.TemporaryDirectory() as folder, zipfile.ZipFile(wheel) as archive:
        modules = [name for name in archive.namelist() if name.endswith(".so")]
        if modules != ["orvela/__init__.abi3.so"]:
            sys.exit(f"expected the one module orvela/__init__.abi3.so in the wheel, found {modules}")
        module = archive.extract(modules[0], folder)
        dynamic = run("readelf", "-d", module, capture_output=True, text=True).stdout
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    print("  NEEDED:", " ".join(needed))
    if not needed or any(BUNDLED.search(name) for name in needed):
        sys.exit("the module must link PCRE2 and utf8proc in, not load them")

    shown = run(sys.executable, "-m", "auditwheel", "show", "--json", wheel, capture_output=True, text=True)
    report = json.loads(shown.stdout)
    print(f"  auditwheel: platform tag {report['overall_tag']}, external libraries {report['external_libs']}")
    if report["external_libs"] or report["overall_tag"].startswith("linux_"):
        sys.exit("auditwheel found an external library")
    run(sys.executable, "-m", "abi3audit", "--strict", "--assume-minimum-abi3", "3.11", wheel)


def interpreters():
    """Every CPython 3.11+ on the machine, each once."""
    root = os.environ.get("PYENV_ROOT", os.path.expanduser("~/.pyenv"))
    candidates = sorted(glob.glob(os.path.join(root, "versions", "*", "bin", "python3")))
    for folder in ("/usr/bin", "/usr/local/bin"):
        candidates += sorted(glob.glob(os.path.join(folder, "python3.[0-9]*")))
    seen = set()
    for exe in candidates:
        real = os.path.realpath(exe)
        if real in seen or not re.fullmatch(r"python3(\.\d+)?", os.path.basename(real)):
            continue
        seen.add(real)
        probe = subprocess.run([exe, "-c", "import sys; print(sys.implementation.name, *sys.version_info[:3])"],
                               capture_output=True, text=True)
        parts = probe.stdout.split()
        if probe.returncode == 0 and parts[0] == "cpython" and (int(parts[1]), int(parts[2])) >= (3, 11):
            yield exe, ".".join(parts[1:])


def test_in_fresh_environment(exe, version, wheel, folder):
    venv = pathlib.Path(folder) / f"venv-{version}-{len(os.listdir(folder))}"
    created = subprocess.run([exe, "-m", "venv", venv], capture_output=True, text=True)
    if created.returncode != 0:
        print(f"  {exe} ({version}): cannot create a virtual environment, skipped: {created.stderr.strip()}")
        return
    python = venv / "bin" / "python"
    run(python, "-m", "pip", "install", "-q", "--disable-pip-version-check", wheel, *TEST_TOOLS)
    print(f"  {exe} ({version}): the test suite on the installed wheel", flush=True)
    run(python, "-I", "-m", "pytest", "-q", "-p", "no:cacheprovider", "python", cwd=ROOT / "tests")


def main():
    wheel = build_wheel()
    check_dependencies(wheel)
    found = list(interpreters())
    if not found:
        sys.exit("no CPython 3.11+ found")
    with tempfile.TemporaryDirectory() as folder:
        for exe, version in found:
            test_in_fresh_environment(exe, version, wheel, folder)
    print("wheel check passed")


if __name__ == "__main__":
    main()
