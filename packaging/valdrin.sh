#!/bin/sh
# Launcher installed in bin/: the game lives with its data folder in lib/valdrin.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/valdrin/valdrin" "$@"
