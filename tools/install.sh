#!/usr/bin/env bash
# Installs everything orvela needs and builds the module into a Python.
#   1. The Debian packages it builds against. As root they are installed with
#      apt-get; otherwise the exact command to run is printed and nothing else
#      happens.
#   2. The Python to install into: $PYTHON when it is set, else the virtual
#      environment .venv in the repository, created here (with python3, or with
#      $PYTHON when that is an externally managed system Python, where pip may
#      not install).
#   3. The build tools and the module itself (pip install .).
# Sourced by tools/test.sh, which then finds the chosen interpreter in $PYTHON.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

SYSTEM_PACKAGES=(g++ libgtest-dev python3-dev python3-venv)
BUILD_TOOLS=("scikit-build-core>=0.11" "cmake>=3.26" ninja)

if command -v dpkg-query >/dev/null; then
  missing=()
  for pkg in "${SYSTEM_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  if ((${#missing[@]})); then
    if [[ $(id -u) != 0 ]]; then
      echo "install.sh: these Debian packages are missing: ${missing[*]}" >&2
      echo "install.sh: install them as root, then run this script again:" >&2
      echo "    sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    echo "install.sh: installing Debian packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
else
  echo "install.sh: not a Debian system: make sure a C and C++20 compiler and the Python headers are installed"
fi

externally_managed() {
  "$1" -c 'import os, sys, sysconfig
sys.exit(sys.prefix != sys.base_prefix
         or not os.path.exists(os.path.join(sysconfig.get_path("stdlib"), "EXTERNALLY-MANAGED")))'
}

if [[ -z ${PYTHON:-} ]] || externally_managed "$PYTHON"; then
  base=${PYTHON:-python3}
  if [[ ! -x .venv/bin/python ]]; then
    echo "install.sh: creating the virtual environment .venv with $base"
    "$base" -m venv .venv
  fi
  PYTHON=$PWD/.venv/bin/python
fi
export PYTHON

echo "install.sh: installing into $PYTHON: ${BUILD_TOOLS[*]}, then orvela"
"$PYTHON" -m pip install -q --disable-pip-version-check "${BUILD_TOOLS[@]}"
"$PYTHON" -m pip install -q --disable-pip-version-check --no-build-isolation \
  -C cmake.define.ORVELA_WERROR="${ORVELA_WERROR:-OFF}" .
