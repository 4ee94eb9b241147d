#!/usr/bin/env bash
# Installs the Debian 12 packages Valdrin needs, by what they are for:
#   install-deps.sh play     to build and run the game (scripts/play.sh)
#   install-deps.sh window   to show the game in a private X server and press
#                            its keys (the bounded play run of scripts/test.sh)
#   install-deps.sh test     everything above, and the test and CI tools
#                            (scripts/test.sh, scripts/ci-extra.sh)
# Several sets may be named at once; none means play. Does nothing for
# packages that are already there. Run as root, or it prints the sudo line to
# run instead.
set -euo pipefail

play=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libcairo2-dev libfreetype-dev fonts-dejavu-core
)
# xfonts-base: the X core fonts, without which the error box cannot open in Xvfb.
window=(xvfb xdotool xfonts-base)
test=(
  "${play[@]}" "${window[@]}"
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-i686
  dpkg-dev lintian appstream desktop-file-utils man-db file
)

packages=()
[ $# -eq 0 ] && set -- play
for set_name in "$@"; do
  case "$set_name" in
    play) packages+=("${play[@]}") ;;
    window) packages+=("${window[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *)
      echo "install-deps.sh: no package set \"$set_name\" (play, window or test)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Valdrin needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
