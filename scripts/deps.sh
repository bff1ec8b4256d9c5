#!/usr/bin/env bash
# Installs the Debian packages the build needs; only the missing ones.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev qt6-image-formats-plugins libgl-dev
  libpolyclipping-dev libflann-dev liblz4-dev libdxflib-dev libpotrace-dev
  libglew-dev libstb-dev libfreeimage-dev libfreeimageplus-dev
  libopencv-dev zlib1g-dev libminizip-dev
  libsvgpp-dev libxml2-dev libboost-dev libsane-dev locales-all
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  fonts-wqy-microhei adwaita-icon-theme
  xvfb xauth libgl1-mesa-dri openbox libxtst-dev
  clang libclang-rt-dev
  shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
