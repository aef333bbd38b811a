#!/usr/bin/env bash
# Installs everything and runs the whole test suite: the C++ tests through
# CTest, pytest against the installed module, and an abi3 check that imports
# the same built file under every other CPython 3.11+ on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

PYTHON=${PYTHON:-python3}
bash tools/install.sh
"$PYTHON" -m pip install -q --disable-pip-version-check pytest abi3audit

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

echo "== abi3 check"
"$PYTHON" tools/abi3_check.py
