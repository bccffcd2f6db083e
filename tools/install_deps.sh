#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Only what is missing is installed, so repeated runs are quick. lld links
# much faster than ld; llvm brings the symbolizer that sanitizer reports use.
# flare-game (with its engine and fonts; about 122 MB), crawl-tiles-data (tile sheets, about
# 8 MB) and crossfire-client-images (small pictures of farm animals, metal bars, hides and an
# instrument that the others lack; about 3 MB) are the art packages that pictures and sounds are
# painted from at build time.
set -e
PKGS="build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld llvm
libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
liblua5.1-0-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
fonts-dejavu-core xvfb xauth time xdotool imagemagick
flare-game flare-engine fonts-liberation fonts-unifont crawl-tiles-data crossfire-client-images"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
