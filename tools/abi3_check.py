"""Checks that the installed extension is a stable-ABI build and imports the
same file under every other CPython 3.11+ that pyenv has on this machine."""

import glob
import os
import subprocess
import sys
import tempfile

import orvela

SMOKE = (
    "import orvela, sys; "
    "assert orvela.number_to_words(2026) == 'дві тисячі двадцять шість'; "
    "assert orvela.__version__ == '0.6.0'; "
    "print(' ', sys.version.split()[0], 'ok')"
)


def other_pythons():
    root = os.environ.get("PYENV_ROOT", os.path.expanduser("~/.pyenv"))
    for exe in sorted(glob.glob(os.path.join(root, "versions", "*", "bin", "python3"))):
        if os.path.realpath(exe) == os.path.realpath(sys.executable):
            continue
        probe = subprocess.run(
            [exe, "-c", "import sys; print(sys.implementation.name, *sys.version_info[:2])"],
            capture_output=True, text=True)
        parts = probe.stdout.split()
        if probe.returncode == 0 and parts and parts[0] == "cpython" and (int(parts[1]), int(parts[2])) >= (3, 11):
            yield exe


def main():
    path = orvela.__file__
    name = os.path.basename(path)
    if not name.endswith(".abi3.so"):
        sys.exit(f"not a stable-ABI build: {name}")
    subprocess.run([sys.executable, "-m", "abi3audit", "--strict", "--assume-minimum-abi3", "3.11", path],
                   check=True)
    with tempfile.TemporaryDirectory() as tmp:
        os.symlink(path, os.path.join(tmp, name))
        for exe in other_pythons():
            subprocess.run([exe, "-I", "-c", f"import sys; sys.path.insert(0, {tmp!r}); {SMOKE}"],
                           check=True)
    print("abi3 check passed")


if __name__ == "__main__":
    main()
