#!/usr/bin/env bash
# Shared steps of scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail

ZENTHRA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZENTHRA_BUILD_DIR:-$ZENTHRA_ROOT/build}

# Debian packages the build, the tests and a real window need.
ZENTHRA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  qt6-base-dev libgl-dev
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 imagemagick desktop-file-utils
)

zenthra_install_missing() {
  local missing=()
  for p in "${ZENTHRA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq || true
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# zenthra_configure_and_build <dir> [cmake options...]: warnings are errors under CI.
zenthra_configure_and_build() {
  local dir=$1
  shift
  local werror=OFF
  if [ -n "${CI:-}" ]; then werror=ON; fi
  cmake -S "$ZENTHRA_ROOT" -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="${ZENTHRA_BUILD_TYPE:-RelWithDebInfo}" \
    -DZENTHRA_WERROR="$werror" "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}

zenthra_build() {
  zenthra_configure_and_build "$BUILD_DIR" "$@"
}

# The sanitizer build: clang with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer, every finding fatal, the libFuzzer targets, and the benchmarks
# (built there so that they keep compiling without warnings; scripts/bench runs them).
SANITIZE_BUILD_DIR=${ZENTHRA_SANITIZE_BUILD_DIR:-$BUILD_DIR-sanitize}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

zenthra_build_sanitized() {
  zenthra_configure_and_build "$SANITIZE_BUILD_DIR" \
    -DCMAKE_CXX_COMPILER=clang++ -DZENTHRA_SANITIZE=address,undefined -DZENTHRA_FUZZ=ON \
    -DZENTHRA_BENCH=ON "$@"
}

# zenthra_fuzz_briefly <seconds>: runs every fuzz target of the sanitizer build for that long,
# from a copy of its seed corpus (the repository stays as it is). A finding is kept in
# $SANITIZE_BUILD_DIR/fuzz-findings/ and fails the run.
zenthra_fuzz_briefly() {
  local seconds=$1
  local work findings failed=0
  work=$(mktemp -d)
  findings="$SANITIZE_BUILD_DIR/fuzz-findings"
  mkdir -p "$findings"
  for fuzzer in "$SANITIZE_BUILD_DIR"/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
    local name corpus
    name=$(basename "$fuzzer")
    corpus="$work/$name"
    mkdir -p "$corpus"
    cp "$ZENTHRA_ROOT/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
    echo "Fuzzing $name for ${seconds} s"
    if ! QT_QPA_PLATFORM=offscreen "$fuzzer" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
        "$corpus" >"$work/$name.log" 2>&1; then
      tail -n 60 "$work/$name.log"
      echo "FAILED: $name found a fault; the input is in $findings/"
      failed=1
    else
      grep -E '^(stat::number_of_executed_units|Done)' "$work/$name.log" || true
    fi
  done
  rm -rf "$work"
  return "$failed"
}
