#!/usr/bin/env bash
# Installs the system packages the project needs: "demo" for what the window and the simulator need
# to build and run (scripts/run.sh), nothing or "all" for everything the tests and the package
# check use as well: the test servers, the Windows cross-build (its sources fetched from Debian's
# archive, SQLite's made with tclsh, the installer by NSIS) and Wine (scripts/test.sh).
# Idempotent: does nothing (not even apt-get update) when everything is present.
set -euo pipefail

demo=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev libqcustomplot-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libmosquitto-dev nlohmann-json3-dev
)
case "${1:-all}" in
demo) packages=("${demo[@]}") ;;
all)
    packages=(
        "${demo[@]}"
        libgtest-dev libgmock-dev libbenchmark-dev
        libqt6sql6-sqlite
        xvfb xauth
        python3-serial
        mosquitto mosquitto-clients openssl
        poppler-utils locales
        lintian systemd appstream desktop-file-utils
        g++-mingw-w64-x86-64-posix wine wine64 googletest
        curl ca-certificates gpgv debian-archive-keyring xz-utils tcl nsis zip python3
    )
    ;;
*)
    echo "setup: usage: setup.sh [demo|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# A German region for the test that runs the window under a real locale; generated once.
locale_missing() { [ "${1:-all}" = all ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; }

if [ ${#missing[@]} -eq 0 ] && ! locale_missing "${1:-all}"; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    [ ${#missing[@]} -gt 0 ] && echo "setup: these packages are missing: ${missing[*]}" >&2
    locale_missing "${1:-all}" && echo "setup: the locale de_DE.UTF-8 is missing (the tests run the window under it)" >&2
    echo "setup: run this script as root, or install sudo, to install them with apt-get." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    if ! "${as_root[@]}" apt-get update -q || ! "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        echo "setup: apt-get could not install: ${missing[*]}" >&2
        exit 1
    fi
fi
if locale_missing "${1:-all}"; then
    echo "setup: generating the locale de_DE.UTF-8"
    "${as_root[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 \
        || { echo "setup: could not generate de_DE.UTF-8" >&2; exit 1; }
fi
