#!/usr/bin/env bash
# Installs the Debian 12 packages the Windows release needs:
#   install-windows-deps.sh build   to make the zip (scripts/build-windows.sh):
#                                   mingw-w64 i686, CMake, dpkg-dev for
#                                   Debian's source packages, GoogleTest's
#                                   sources, and what the
#                                   native build of the packs needs
#   install-windows-deps.sh wine    to run it and its tests under Wine on a
#                                   private X server (scripts/ci-windows.sh):
#                                   wine and wine32 (the i386 architecture is
#                                   added for it), Xvfb, xdotool
# Does nothing for packages already there. Run as root, or it prints the
# lines to run instead.
set -euo pipefail
cd "$(dirname "$0")/.."

build=(g++-mingw-w64-i686 cmake dpkg-dev googletest)
wine=(wine wine32 xvfb xdotool)

packages=()
[ $# -eq 0 ] && set -- build
for set_name in "$@"; do
    case $set_name in
        build) packages+=("${build[@]}") ;;
        wine) packages+=("${wine[@]}") ;;
        *) echo "install-windows-deps.sh: no package set \"$set_name\" (build or wine)" >&2; exit 2 ;;
    esac
done

# The packs come from a native build, so its packages are needed too.
[[ " $* " == *" build "* ]] && scripts/install-deps.sh

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# wine32 is an i386 package: apt must know that architecture first.
need_i386=no
if [[ " ${missing[*]} " == *" wine32 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    need_i386=yes
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "The Windows release needs these Debian packages, which are not installed:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them with:" >&2
    [ $need_i386 = yes ] && echo "  sudo dpkg --add-architecture i386" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

# One apt at a time: other builds may fetch source packages meanwhile.
exec 9>"${TMPDIR:-/tmp}/valdrin-apt-sources.lock"
flock 9
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
[ $need_i386 = yes ] && dpkg --add-architecture i386
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
