#!/bin/sh
# Runs a command with the Wine of the Windows build: a prefix of its own (a folder in the build),
# quiet, without the .NET and HTML add-ons it would offer, with the DLLs of Qt and of the
# compiler on its path.
# Usage: wine-env.sh WINE_PREFIX DLL_DIR... -- COMMAND [ARGUMENT...]
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
shift
path=
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    path="${path:+$path;}Z:$1"
    shift
done
shift
export WINEPATH="$path"
mkdir -p "$WINEPREFIX"
exec "$@"
