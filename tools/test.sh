#!/usr/bin/env bash
# Installs everything (tools/install.sh) and runs the whole test suite: the
# C++ tests through CTest, pytest against the installed module, then the
# wheel checks of tools/wheel_check.py (self-contained abi3 wheel, its test
# suite in a fresh virtual environment of every CPython 3.11+ on the machine).
set -euo pipefail
cd "$(dirname "$0")/.."

. tools/install.sh  # sets PYTHON to the interpreter it installed into
"$PYTHON" -m pip install -q --disable-pip-version-check pytest mypy auditwheel abi3audit

jobs=$(nproc 2>/dev/null || echo 2)
cmake_bin=$("$PYTHON" -c 'import cmake, os; print(os.path.join(cmake.CMAKE_BIN_DIR, "cmake"))')
ctest_bin=$(dirname "$cmake_bin")/ctest

echo "== C++ tests"
"$cmake_bin" -S . -B build/ctest -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_MAKE_PROGRAM="$("$PYTHON" -c 'import ninja, os; print(os.path.join(ninja.BIN_DIR, "ninja"))')" \
  -DORVELA_BUILD_TESTS=ON -DORVELA_BUILD_EXTENSION=OFF >/dev/null
"$cmake_bin" --build build/ctest -j "$jobs"
"$ctest_bin" --test-dir build/ctest --output-on-failure -j "$jobs"

echo "== Python tests"
# Run from outside the source tree so the installed module is the one tested.
(cd tests && "$PYTHON" -m pytest -q -p no:cacheprovider python)

echo "== wheel check"
"$PYTHON" tools/wheel_check.py

# In CI, also the sanitizer, thread and fuzz stages (tools/ci_checks.sh).
if [[ -n "${CI:-}" ]]; then PYTHON="$PYTHON" bash tools/ci_checks.sh; fi
