#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages.
# Idempotent: packages that are already installed are skipped, and the
# package lists are fetched only when something is missing.
set -euo pipefail

packages=(
  make cmake ninja-build g++ clang libclang-rt-14-dev python3
  gcc-mingw-w64-i686 binutils-mingw-w64-i686
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  liblua5.1-0-dev libpugixml-dev zlib1g-dev
  libsdl2-dev libjpeg62-turbo-dev xvfb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -qq
$sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
