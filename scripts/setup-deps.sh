#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Idempotent and quiet when everything is already there; works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-wayland qt6-l10n-tools libgl-dev
  qt6-image-formats-plugins
  qcoro-qt6-dev qtkeychain-qt6-dev qt6-translations-l10n
  libleveldb-dev libsnappy-dev nlohmann-json3-dev libsodium-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgrpc++-dev libprotobuf-dev protobuf-compiler protobuf-compiler-grpc
  xvfb xauth fonts-noto-core fonts-noto-color-emoji
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
