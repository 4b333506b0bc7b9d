#!/usr/bin/env bash
# Installs what the build needs (only the Debian packages that are missing), then either
# builds the two programs with their data and help folders and starts the viewer on the
# sample data ("run"), builds everything and runs every test ("test"), or builds
# everything ("build": the programs, the tests and the benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-build}"
case "$mode" in
  run|test|build) ;;
  *) echo "usage: $0 [run [project.pjx]|test|build]" >&2; exit 2 ;;
esac

packages=(g++ cmake make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libsimpleini-dev libicu-dev libhunspell-dev hunspell-en-gb libsodium-dev
          libbenchmark-dev fonts-dejavu-core fonts-liberation2 fonts-comic-neue poppler-utils
          libreoffice-writer-nogui)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

case "$mode" in
  run)
    # Only what the programs need; the tests and benchmarks wait for "test" or "build".
    cmake --build build -j"$(nproc)" --target programs
    exec build/bin/Tarvo "${@:2}" ;;
  test)
    cmake --build build -j"$(nproc)"
    cd build && ctest -j"$(nproc)" --output-on-failure ;;
  build)
    cmake --build build -j"$(nproc)" ;;
esac
