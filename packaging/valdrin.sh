#!/bin/sh
# Launcher installed as bin/valdrin: the game lives with its data folder in
# lib/valdrin. The build writes the release number in; the game itself reads
# no command line, so the launcher answers --help and --version and starts
# the game only when it is given nothing else.
version='@PROJECT_VERSION@'

case ${1-} in
    --version | -V)
        echo "Valdrin $version"
        exit 0
        ;;
    --help | -h)
        cat <<HELP
Usage: valdrin [--help | --version]

Valdrin $version: hold three rows of trench cells against the tank columns.
Without options it opens the game window (1024 x 768, resizable).

Keys: Escape ends the game; P or Pause pauses it and goes on again;
Alt+Enter or F11 toggles full screen. The right mouse button clears the
selection; everything else is played with the left mouse button.

  --help, -h     show this text and exit
  --version, -V  show the version and exit

See valdrin(6) for how to play.
HELP
        exit 0
        ;;
    '')
        ;;
    *)
        echo "valdrin: unknown option '$1' (try valdrin --help)" >&2
        exit 2
        ;;
esac

here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/valdrin/valdrin"
