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
  xvfb xauth fonts-dejavu-core imagemagick desktop-file-utils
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

zenthra_build() {
  local werror=OFF
  if [ -n "${CI:-}" ]; then werror=ON; fi
  cmake -S "$ZENTHRA_ROOT" -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE="${ZENTHRA_BUILD_TYPE:-RelWithDebInfo}" \
    -DZENTHRA_WERROR="$werror" "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
