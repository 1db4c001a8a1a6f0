#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
set -euo pipefail
pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libexpat1-dev zlib1g-dev libpng-dev
      libjpeg-dev libopenjp2-7-dev libcurl4-openssl-dev libpcre2-dev libgtest-dev libgmock-dev
      famfamfam-silk iputils-ping locales-all fonts-liberation2 poppler-utils qt6-translations-l10n
      libxcb1-dev xvfb openbox xdotool x11-utils x11-apps netpbm scrot clang-14 libclang-rt-14-dev ccache mold)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
