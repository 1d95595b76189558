#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Zandrel need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
packages=(
  build-essential cmake pkg-config
  qt6-base-dev libsodium-dev libgtest-dev libbenchmark-dev
  xvfb xauth desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl
  openssl fonts-dejavu-core
  clang-format clang-tidy
  python3 xdotool xclip x11-utils imagemagick locales
  scdoc appstream
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
