#!/usr/bin/env bash
# The CI's checks beyond the test suite (tools/test.sh runs this when CI is set):
#   asan  the C++ tests and the Python tests under AddressSanitizer and
#         UndefinedBehaviorSanitizer (GCC);
#   tsan  tests/tsan/threads.cpp under ThreadSanitizer: eight threads released
#         together on a cold module normalize corpus paragraphs under every
#         preset, compared with one thread;
#   fuzz  a libFuzzer smoke run (clang) of each harness in fuzz/, seeded from
#         fuzz/seeds with the dictionary fuzz/orvela.dict, a fixed number of runs
#         each, then the text harnesses on long inputs (tools/long_inputs.py):
#         the dictionary's tokens, and repeated list and number shapes, of
#         256 KB, the lists also of 1 MB, each input a job of its own,
#         through a build with the sanitizers but without the fuzzer's
#         instrumentation; a crash, a sanitizer report, a failed check of the
#         harness, a run's input slower than FUZZ_TIMEOUT seconds (10) or a
#         long input slower than FUZZ_LONG_TIMEOUT seconds (300: sanitized
#         code reads a list of 1 MB under five sets of choices in about two
#         minutes; the time a text takes as it grows is the scaling guard's
#         to judge, tools/scaling_guard.py) fails it.
# Usage: bash tools/ci_checks.sh [asan] [tsan] [fuzz]   (all three without arguments)
# To fuzz longer: FUZZ_RUNS=5000000 bash tools/ci_checks.sh fuzz
#   (or FUZZ_SECONDS=3600 for an hour per harness); new inputs go to build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."

PYTHON=${PYTHON:-python3}
jobs=$(nproc 2>/dev/null || echo 2)
cmake_bin=$("$PYTHON" -c 'import cmake, os; print(os.path.join(cmake.CMAKE_BIN_DIR, "cmake"))')
ctest_bin=$(dirname "$cmake_bin")/ctest
ninja_bin=$("$PYTHON" -c 'import ninja, os; print(os.path.join(ninja.BIN_DIR, "ninja"))')
corpus=${ORVELA_CORPUS:-../shared/corpus/uk-real.txt}
stages=("$@")
((${#stages[@]})) || stages=(asan tsan fuzz)

build() {  # build-dir, then extra cmake --build arguments; the log only on failure
  local dir=$1
  shift
  "$cmake_bin" --build "$dir" -j "$jobs" "$@" >"$dir.log" 2>&1 || { cat "$dir.log"; return 1; }
}

configure() {  # build-dir, then extra cmake arguments
  local dir=$1
  shift
  "$cmake_bin" -S . -B "$dir" -G Ninja -DCMAKE_MAKE_PROGRAM="$ninja_bin" -DCMAKE_BUILD_TYPE=Release \
    "$@" >/dev/null
}

stage_asan() {
  echo "== AddressSanitizer + UndefinedBehaviorSanitizer: C++ and Python tests"
  local flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
  configure build/asan -DORVELA_BUILD_TESTS=ON -DORVELA_BUILD_EXTENSION=ON -DPython_EXECUTABLE="$(command -v "$PYTHON")" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
  build build/asan
  # One process a core for the C++ tests, each running its share: a sanitized
  # start per test would cost more than the tests. Sanitized code runs about
  # three times slower: each test gets 120 s in place of 30.
  ORVELA_TEST_TIMEOUT=${ORVELA_TEST_TIMEOUT:-120} ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$PYTHON" tools/cpp_tests.py build/asan/orvela_tests
  "$cmake_bin" --install build/asan --prefix build/asan-site >/dev/null
  # The interpreter is not instrumented: the sanitizer runtime goes in first,
  # with the C++ runtime beside it (so that it finds the functions that throw),
  # and leaks are not counted (the interpreter keeps its objects to the end).
  (cd tests && LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libstdc++.so)" \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    PYTHONPATH="$PWD/../build/asan-site" "$PYTHON" -m pytest -q -p no:cacheprovider python)
}

stage_tsan() {
  echo "== ThreadSanitizer: eight threads on a cold module against one"
  local flags="-O1 -g -fsanitize=thread"
  configure build/tsan -DCMAKE_CXX_FLAGS="$flags"
  build build/tsan --target orvela_core orvela_pcre2 orvela_utf8proc
  g++ -std=c++20 $flags -Isrc tests/tsan/threads.cpp build/tsan/liborvela_core.a \
    build/tsan/liborvela_pcre2.a build/tsan/liborvela_utf8proc.a -o build/tsan/threads
  local input=$corpus
  if [[ ! -f "$input" ]]; then  # without the corpus, the inputs of the reading cases
    input=build/tsan/paragraphs.txt
    cut -f1 tests/cases/readings/*.tsv | grep -v '^#' >"$input"
  fi
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/threads "$input" "${TSAN_PARAGRAPHS:-1000}" 8
}

# clang and libFuzzer from Debian, installed when missing (as root). The test
# program is a fuzz target: libFuzzer brings its own main.
need_clang() {
  local target='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
  if command -v clang++ >/dev/null && echo "$target" | clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
    return
  fi
  if [[ $(id -u) -ne 0 ]]; then
    echo "clang with libFuzzer is missing: apt-get install clang libclang-rt-dev" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang libclang-rt-dev >/dev/null
}

stage_fuzz() {
  echo "== libFuzzer: every harness in fuzz/"
  need_clang
  local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all"
  CC=clang CXX=clang++ configure build/fuzz -DCMAKE_CXX_FLAGS="-O1 -g $sanitize -fsanitize=fuzzer-no-link"
  build build/fuzz --target orvela_core orvela_pcre2 orvela_utf8proc
  # The long inputs run through the core built without the fuzzer's
  # instrumentation (the sanitizers kept): every comparison it traces makes a
  # call some fifty times slower, too slow for texts of megabytes.
  CC=clang CXX=clang++ configure build/fuzz-long -DCMAKE_CXX_FLAGS="-O2 -g $sanitize"
  build build/fuzz-long --target orvela_core orvela_pcre2 orvela_utf8proc
  local harnesses=() dir
  for source in fuzz/*.cpp; do
    local name
    name=$(basename "$source" .cpp)
    harnesses+=("$name")
    for dir in build/fuzz build/fuzz-long; do
      while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done  # one compiler a core
      clang++ -std=c++20 -O1 -g $sanitize -fsanitize=fuzzer -Isrc -Ifuzz "$source" $dir/liborvela_core.a \
        $dir/liborvela_pcre2.a $dir/liborvela_utf8proc.a -o "$dir/$name" &
    done
  done
  wait
  local runs=${FUZZ_RUNS:-20000} seconds=${FUZZ_SECONDS:-0} timeout=${FUZZ_TIMEOUT:-10}
  local long_timeout=${FUZZ_LONG_TIMEOUT:-300}
  # long inputs, which the runs themselves (at most 4096 bytes) never reach
  rm -rf build/fuzz-long/inputs
  "$PYTHON" tools/long_inputs.py build/fuzz-long/inputs 262144
  # A harness's runs; or, with a second argument, one long input through it.
  run_one() {
    local name=$1 input=${2:-} start=$SECONDS
    if [[ -n $input ]]; then
      local log
      log=build/fuzz-long/$name-$(basename "$input").log
      if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "build/fuzz-long/$name" -timeout="$long_timeout" -rss_limit_mb=2048 \
        -artifact_prefix="build/fuzz-long/$name-" "$input" >"$log" 2>&1; then
        echo "  $name: $(basename "$input") in $((SECONDS - start)) s" >>build/fuzz-long/done.log
        return 0
      fi
      echo "  $name FAILED on the long input $input ($log):"
      tail -40 "$log"
      return 1
    fi
    local seeds=fuzz/seeds/text
    [[ $name == numbers || $name == vocabulary ]] && seeds=fuzz/seeds/$name
    mkdir -p "build/fuzz/corpus/$name"
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "build/fuzz/$name" -seed=25 -runs="$runs" -max_total_time="$seconds" -timeout="$timeout" \
      -rss_limit_mb=2048 -max_len=4096 -dict=fuzz/orvela.dict -artifact_prefix="build/fuzz/$name-" \
      "build/fuzz/corpus/$name" "$seeds" >"build/fuzz/$name.log" 2>&1; then
      echo "  $name: $(grep -o 'Done [0-9]* runs' "build/fuzz/$name.log" | tail -1) in $((SECONDS - start)) s"
    else
      echo "  $name FAILED (build/fuzz/$name.log):"
      tail -40 "build/fuzz/$name.log"
      return 1
    fi
  }
  export -f run_one
  export runs seconds timeout long_timeout
  rm -f build/fuzz-long/done.log
  local start=$SECONDS status=0 name input
  # the long inputs of the text harnesses first, the largest first, then the runs
  {
    for input in $(ls -S build/fuzz-long/inputs/long-*); do
      for name in "${harnesses[@]}"; do
        [[ $name == numbers || $name == vocabulary ]] || echo "$name $input"
      done
    done
    printf '%s\n' "${harnesses[@]}"
  } | xargs -P "$jobs" -L1 bash -c 'run_one "$@"' run_one || status=$?
  echo "  long inputs: $(wc -l <build/fuzz-long/done.log 2>/dev/null || echo 0) passed of" \
    "$(ls build/fuzz-long/inputs | wc -l) inputs x the text harnesses, in $((SECONDS - start)) s"
  return $status
}

for stage in "${stages[@]}"; do
  start=$SECONDS
  "stage_$stage"
  echo "   ($stage: $((SECONDS - start)) s)"
done
