#!/usr/bin/env bash
# Installs what the build needs (only the Debian packages that are missing), builds,
# then either starts the viewer on the sample data folder ("run"), runs every test
# ("test") or only builds ("build").
set -euo pipefail
cd "$(dirname "$0")/.."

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
cmake --build build -j"$(nproc)"

case "${1:-build}" in
  run)
    exec build/bin/Tarvo "${@:2}" ;;
  test)
    cd build && ctest -j"$(nproc)" --output-on-failure ;;
  build) ;;
  *) echo "usage: $0 [run|test|build]" >&2; exit 2 ;;
esac
