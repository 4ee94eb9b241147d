#!/usr/bin/env bash
# Fetches and unpacks Debian's own source packages into a folder, for the
# cross builds (Windows, browser) that build SDL2, libpng and zlib themselves.
#
# usage: scripts/fetch-debian-sources.sh DEST PACKAGE...
#
# Needs a deb-src entry for Debian's archive. Where none exists it adds one
# (the same archive and suites as the binary entries), as root; a non-root
# user gets the lines to run instead. A package already unpacked in DEST is
# not fetched again. Prints nothing else on success.
set -euo pipefail
if [ $# -lt 2 ]; then
    sed -n '5,11p' "$0" >&2
    exit 2
fi
dest=$1
shift
mkdir -p "$dest"

# Several builds may run this at once: one apt at a time.
exec 9>"${TMPDIR:-/tmp}/valdrin-apt-sources.lock"
flock 9

have_deb_src() {
    grep -rqsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null && return 0
    grep -rqsE '^[[:space:]]*Types:.*deb-src' /etc/apt/sources.list.d/*.sources 2>/dev/null && return 0
    return 1
}

src_list=/etc/apt/sources.list.d/valdrin-deb-src.sources
if ! have_deb_src; then
    entry="Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Debian's source packages are needed (${*}), and apt has no deb-src entry." >&2
        echo "Add one and fetch the package lists, as root:" >&2
        echo "  sudo tee $src_list <<'EOF'" >&2
        echo "$entry" >&2
        echo "EOF" >&2
        echo "  sudo apt-get update" >&2
        exit 1
    fi
    echo "Adding a deb-src entry for Debian's archive: $src_list"
    printf '%s\n' "$entry" >"$src_list"
    apt-get update -qq
fi

command -v dpkg-source >/dev/null || {
    echo "dpkg-source is missing: install dpkg-dev (scripts/install-deps.sh)" >&2
    exit 1
}

cd "$dest"
for package in "$@"; do
    # dpkg-source unpacks into PACKAGE-VERSION/.
    if compgen -G "$package-[0-9]*/" >/dev/null; then
        continue
    fi
    if ! apt-get source -qq "$package" >"fetch-$package.log" 2>&1; then
        # The lists may predate the deb-src entry (added by hand, say).
        if [ "$(id -u)" -eq 0 ]; then
            apt-get update -qq
            apt-get source -qq "$package" >"fetch-$package.log" 2>&1 || {
                cat "fetch-$package.log" >&2
                echo "could not fetch the source package $package" >&2
                exit 1
            }
        else
            cat "fetch-$package.log" >&2
            echo "could not fetch the source package $package (try: sudo apt-get update)" >&2
            exit 1
        fi
    fi
done
