#!/bin/sh
# Runs a command with the Wine of the Windows build's tests: a prefix of its own in the build
# folder, quiet, without the .NET and HTML add-ons it would offer, with the DLLs of Qt and of the
# compiler on its path.
# Usage: wine-env.sh BUILD_DIR DLL_DIR... -- COMMAND [ARGUMENT...]
set -eu
export WINEPREFIX="$1/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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
