#!/usr/bin/env bash
# Installs the Debian packages the player needs to build, run and test.
# Idempotent: when everything is present it does nothing and needs no network.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld
  libsdl2-dev libx11-dev libxrandr-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libvorbis-dev libfluidsynth-dev timgm6mb-soundfont
  vorbis-tools fluidsynth openttd-openmsx
  libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  xvfb xauth xdotool openbox icewm twm xfonts-base x11-utils weston xwayland
  imagemagick
  sox
  strace
)

# One dpkg-query for the whole list: a call per package costs seconds at every start. A package
# dpkg has never heard of is left out of its answer, so it counts as missing too.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  sed -n 's/^\([^ :]*\)\(:[^ ]*\)\? install ok installed$/\1/p')
declare -A have=()
for p in "${installed[@]}"; do have["$p"]=1; done
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
