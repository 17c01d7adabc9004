#!/usr/bin/env bash
# Shared steps of scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail

ZENTHRA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZENTHRA_BUILD_DIR:-$ZENTHRA_ROOT/build}

# Debian packages the build, the tests and a real window need; libgweather-4-common holds the
# location data of zenthra-report's --city (GNOME's Locations.xml).
ZENTHRA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  qt6-base-dev qt6-svg-dev libgl-dev zlib1g-dev
  liberfa-dev
  libgweather-4-common
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 imagemagick desktop-file-utils
  poppler-utils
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

# zenthra_configure <dir> [cmake options...]: warnings are errors under CI.
zenthra_configure() {
  local dir=$1
  shift
  local werror=OFF
  if [ -n "${CI:-}" ]; then werror=ON; fi
  cmake -S "$ZENTHRA_ROOT" -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="${ZENTHRA_BUILD_TYPE:-RelWithDebInfo}" \
    -DZENTHRA_WERROR="$werror" "$@"
}

# zenthra_configure_and_build <dir> [cmake options...]: configures and builds everything.
zenthra_configure_and_build() {
  zenthra_configure "$@"
  cmake --build "$1" --parallel "$(nproc)"
}

zenthra_build() {
  zenthra_configure_and_build "$BUILD_DIR" "$@"
}

# The two programs a user starts, and what they link: scripts/run builds only these, so that a
# first start does not wait for the test programs (scripts/test builds everything).
ZENTHRA_PROGRAM_TARGETS=(zenthra zenthra-report)

zenthra_build_programs() {
  zenthra_configure "$BUILD_DIR" "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target "${ZENTHRA_PROGRAM_TARGETS[@]}"
}

# The sanitizer build: clang with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer, every finding fatal, the libFuzzer targets, and the benchmarks
# (built there so that they keep compiling without warnings; scripts/bench runs them).
SANITIZE_BUILD_DIR=${ZENTHRA_SANITIZE_BUILD_DIR:-$BUILD_DIR-sanitize}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks of system libraries that are none of the project's own; the file says which and why.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ZENTHRA_ROOT/scripts/lsan-suppressions.txt:print_suppressions=0}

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

# The precise model with its pairs of series terms in plain doubles rather than the compiler's
# vector types, as compilers without them build it: the core and its tests alone (no Qt) in
# build-scalar/, run there. Their results are the vector form's to the last bit, which the core's
# own tests check within one binary; here the plain form is the one the whole model runs on.
SCALAR_BUILD_DIR=${ZENTHRA_SCALAR_BUILD_DIR:-$BUILD_DIR-scalar}

zenthra_test_plain_lanes() {
  zenthra_configure "$SCALAR_BUILD_DIR" -DZENTHRA_WITH_QT=OFF -DZENTHRA_NO_VECTOR_EXTENSION=ON
  cmake --build "$SCALAR_BUILD_DIR" --parallel "$(nproc)" --target core_tests core_precise_tests
  "$SCALAR_BUILD_DIR/tests/core_tests" --gtest_brief=1
  "$SCALAR_BUILD_DIR/tests/core_precise_tests" --gtest_brief=1
}

# The Debian package: a release build in build-package/ with Debian's compiler and linker flags
# (hardening; --as-needed, so that a library the programs use nothing of is no dependency), and
# CPack's .deb of its installation, build-package/zenthra_<version>_<arch>.deb.
PACKAGE_BUILD_DIR=${ZENTHRA_PACKAGE_BUILD_DIR:-$ZENTHRA_ROOT/build-package}

# Installs what making and checking the package needs besides the build's packages: the list
# below stands in for ZENTHRA_PACKAGES inside zenthra_install_missing (bash's dynamic scope).
zenthra_install_packaging_tools() {
  local ZENTHRA_PACKAGES=(dpkg-dev file binutils lintian appstream desktop-file-utils)
  zenthra_install_missing
}

zenthra_build_package() {
  local cppflags cxxflags ldflags
  local buildflags=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all
    DEB_LDFLAGS_MAINT_APPEND=-Wl,--as-needed dpkg-buildflags --get)
  # dpkg-buildflags maps the current folder to "." in debug paths: ask from the source root.
  cppflags=$(cd "$ZENTHRA_ROOT" && "${buildflags[@]}" CPPFLAGS)
  cxxflags=$(cd "$ZENTHRA_ROOT" && "${buildflags[@]}" CXXFLAGS)
  ldflags=$(cd "$ZENTHRA_ROOT" && "${buildflags[@]}" LDFLAGS)
  ZENTHRA_BUILD_TYPE=Release zenthra_configure_and_build "$PACKAGE_BUILD_DIR" -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
  rm -f "$PACKAGE_BUILD_DIR"/zenthra_*.deb
  (cd "$PACKAGE_BUILD_DIR" && cpack -G DEB)
}

# Makes the package and checks it without installing it (tests/package/check-deb): its files and
# fields, lintian, the installed metadata, and the programs run from an unpacked copy.
zenthra_package_and_check() {
  zenthra_install_packaging_tools
  zenthra_build_package
  "$ZENTHRA_ROOT/tests/package/check-deb" \
    "$PACKAGE_BUILD_DIR/zenthra_$(zenthra_project_version)_$(dpkg --print-architecture).deb"
}

zenthra_project_version() {
  sed -n 's/^project(Zenthra VERSION \([0-9.]*\).*/\1/p' "$ZENTHRA_ROOT/CMakeLists.txt"
}

# zenthra_start_xvfb: a virtual X display of the script's own, Xvfb with an xauth cookie and no
# TCP, on the first free display number from 90 on; exports DISPLAY and XAUTHORITY for it.
# Answers 1, saying why, where no display can be started. zenthra_stop_xvfb ends it.
ZENTHRA_XVFB_PID=
ZENTHRA_XVFB_AUTH=
zenthra_start_xvfb() {
  local missing
  for missing in Xvfb xauth mcookie; do
    if ! command -v "$missing" >/dev/null 2>&1; then
      echo "$missing is not installed" >&2
      return 1
    fi
  done
  ZENTHRA_XVFB_AUTH=$(mktemp "${TMPDIR:-/tmp}/zenthra-xauth.XXXXXX")
  local n try
  for n in $(seq 90 139); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    xauth -q -f "$ZENTHRA_XVFB_AUTH" add ":$n" . "$(mcookie)"
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -auth "$ZENTHRA_XVFB_AUTH" >/dev/null 2>&1 &
    ZENTHRA_XVFB_PID=$!
    # Ready once its socket is there; gone at once when another server took the number first.
    for try in $(seq 100); do
      if [ -S "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n" XAUTHORITY="$ZENTHRA_XVFB_AUTH"
        return 0
      fi
      kill -0 "$ZENTHRA_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$ZENTHRA_XVFB_PID" 2>/dev/null || true
    wait "$ZENTHRA_XVFB_PID" 2>/dev/null || true
    ZENTHRA_XVFB_PID=
  done
  rm -f "$ZENTHRA_XVFB_AUTH"
  echo "Xvfb did not start on any display from :90 to :139" >&2
  return 1
}

zenthra_stop_xvfb() {
  if [ -n "$ZENTHRA_XVFB_PID" ]; then
    kill "$ZENTHRA_XVFB_PID" 2>/dev/null || true
    wait "$ZENTHRA_XVFB_PID" 2>/dev/null || true
    ZENTHRA_XVFB_PID=
  fi
  if [ -n "$ZENTHRA_XVFB_AUTH" ]; then rm -f "$ZENTHRA_XVFB_AUTH"; fi
  ZENTHRA_XVFB_AUTH=
}

# zenthra_test_window_under_xvfb <build dir>: the window's tests and a shortened soak
# (ZENTHRA_XVFB_SOAK_STEPS steps in each regional setting, then ZENTHRA_XVFB_SOAK_EXTRA_STEPS from
# each of ZENTHRA_XVFB_SOAK_EXTRA_SEEDS) on a real X server with the xcb
# platform, where ctest runs them offscreen. Skipped, saying so, only where Xvfb cannot start.
# The display is stopped when the run ends, also when the script stops on a failure.
zenthra_test_window_under_xvfb() {
  local dir=$1 failed=0
  if ! zenthra_start_xvfb; then
    echo "SKIPPED: the window's tests under Xvfb (xcb): no virtual X display could be started"
    return 0
  fi
  trap zenthra_stop_xvfb EXIT
  echo "== The window's tests and a shortened soak under Xvfb ($DISPLAY, xcb) from $dir"
  QT_QPA_PLATFORM=xcb timeout --kill-after=10 600 "$dir/tests/zenthra_ui_tests" --gtest_brief=1 ||
    failed=1
  QT_QPA_PLATFORM=xcb ZENTHRA_SOAK_STEPS=${ZENTHRA_XVFB_SOAK_STEPS:-300} \
    timeout --kill-after=10 900 "$dir/tests/zenthra_soak_tests" --gtest_brief=1 || failed=1
  # A few more seeds, shorter: what the soak checks holds whatever the actions.
  local seed
  for seed in ${ZENTHRA_XVFB_SOAK_EXTRA_SEEDS:-1 9 13 14 15}; do
    echo "== The soak from seed $seed under Xvfb"
    QT_QPA_PLATFORM=xcb ZENTHRA_SOAK_SEED=$seed ZENTHRA_SOAK_STEPS=${ZENTHRA_XVFB_SOAK_EXTRA_STEPS:-300} \
      timeout --kill-after=10 900 "$dir/tests/zenthra_soak_tests" --gtest_brief=1 \
      --gtest_filter='Regions/*' || failed=1
  done
  zenthra_stop_xvfb
  trap - EXIT
  if [ "$failed" -ne 0 ]; then echo "FAILED: the window's tests under Xvfb (xcb) from $dir"; fi
  return "$failed"
}
