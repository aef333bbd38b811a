#!/usr/bin/env bash
# Installs what orvela needs on a Debian machine (as root) and builds the
# module into the current Python: system libraries first, then `pip install .`.
set -euo pipefail
cd "$(dirname "$0")/.."

PYTHON=${PYTHON:-python3}
SYSTEM_PACKAGES=(g++ pkg-config libpcre2-dev libutf8proc-dev libgtest-dev)

missing=()
for pkg in "${SYSTEM_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

"$PYTHON" -m pip install -q --disable-pip-version-check "scikit-build-core>=0.10" "cmake>=3.26" ninja
"$PYTHON" -m pip install -q --disable-pip-version-check --no-build-isolation .
