#!/usr/bin/env bash
# Builds the libraries the Windows programs need (Qt, SQLite, QCustomPlot) with MinGW-w64, from
# the source tarballs Debian's archive serves, into a cache folder keyed by the versions and the
# options of the build. Prints the prefix the libraries are installed in.
#
# Every download is checked: the archive's InRelease by its signature (Debian's keyring), the
# source index by the hash InRelease gives, each tarball by the hash the index gives.
#
# Usage: scripts/windows-deps.sh            (prints the prefix; builds what the cache lacks)
# The cache: $BRIMORA_WINDOWS_CACHE, else $XDG_CACHE_HOME/brimora-windows, else ~/.cache/...
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD

# The sources, by package and upstream version (the orig tarball's name in the archive), and the
# Debian revision whose patches are applied, where the library needs them (QCustomPlot's header
# builds with Qt 6 only with Debian's fix, which its Linux package has too; Mosquitto's library
# gets the security fixes Debian's libmosquitto1 has).
declare -A source=(
    [sqlite]="sqlite3 3.40.1"
    [qt]="qt6-base 6.4.2+dfsg"
    [qcustomplot]="qcustomplot 2.1.0+dfsg1 3.1"
    [openssl]="openssl 3.0.20"
    [mosquitto]="mosquitto 2.0.11 1.2+deb12u2"
    [json]="nlohmann-json3 3.11.2"
)
# Built in this order, each into the same prefix. A stage's key is the hash of its sources, its
# build steps, the project files it uses and the key of the stage before it: a change rebuilds
# that stage and those after it, never the ones before (Qt takes half an hour on 2 cores).
stages=(sqlite qt qcustomplot openssl mosquitto json)
declare -A uses=([qcustomplot]=cmake/qcustomplot/CMakeLists.txt [mosquitto]=cmake/mosquitto/CMakeLists.txt)
mirror=${BRIMORA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

cache=${BRIMORA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brimora-windows}
downloads=$cache/downloads
mkdir -p "$downloads"

# The folder: one per toolchain and compiler; the stages' keys decide what is built in it.
base=$( {
    cat cmake/mingw-w64.cmake
    x86_64-w64-mingw32-g++-posix --version | head -1
} | sha256sum | cut -c1-16)
root=$cache/$base
prefix=$root/prefix
say() { echo "windows-deps: $*" >&2; }

# Every stage's key, before anything is built: with all of them in the cache the libraries are
# there and nothing is fetched.
declare -A key
previous=$base
missing=()
for stage in "${stages[@]}"; do
    key[$stage]=$( {
        echo "$previous"
        echo "${source[$stage]}"
        sed -n "/^build_$stage()/,/^}/p" scripts/windows-deps.sh
        [ -z "${uses[$stage]:-}" ] || cat "${uses[$stage]}"
    } | sha256sum | cut -c1-16)
    previous=${key[$stage]}
    [ -f "$root/stages/$stage-${key[$stage]}" ] || missing+=("$stage")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "$prefix"
    exit 0
fi

work=$root/work
log=$root/build.log
mkdir -p "$root/stages" "$prefix"
: >"$log"
# step TEXT FUNCTION: runs a stage's function in a subshell that stops at its first failure (not
# in an if, where bash would ignore -e inside the function).
step() {
    say "$1"
    shift
    set +e
    (
        set -e
        "$@"
    ) >>"$log" 2>&1
    local status=$?
    set -e
    if [ $status -ne 0 ]; then
        tail -40 "$log" >&2
        say "failed; the whole log: $log"
        exit 1
    fi
}

# The archive's index of source packages, checked against the signed release file.
index=$downloads/Sources-$suite
read_index() {
    [ -n "${index_read:-}" ] && return
    index_read=1
    if [ ! -f "$index" ] || [ -n "$(find "$index" -mmin +1440)" ]; then
        say "reading the archive's index of sources ($mirror, $suite)"
        curl -fsS --retry 3 -o "$downloads/InRelease" "$mirror/dists/$suite/InRelease"
        gpgv --keyring "$keyring" "$downloads/InRelease" 2>/dev/null ||
            { say "the archive's InRelease does not carry a good signature"; exit 1; }
        want=$(awk '/^SHA256:/{s=1; next} /^[^ ]/{s=0} s && $3=="main/source/Sources.xz"{print $1}' "$downloads/InRelease")
        curl -fsS --retry 3 -o "$downloads/Sources.xz" "$mirror/dists/$suite/main/source/Sources.xz"
        echo "$want  $downloads/Sources.xz" | sha256sum -c --quiet - ||
            { say "Sources.xz does not match the hash its InRelease gives"; exit 1; }
        xz -dc "$downloads/Sources.xz" >"$index.new"
        mv "$index.new" "$index"
    fi
}

# fetch PACKAGE NAME: downloads the file of PACKAGE whose name begins with NAME (the tarball's
# name without its compression) and prints its path.
fetch() {
    local package=$1 start=$2 line sum file dir
    read_index
    line=$(awk -v p="$package" -v start="$start" '
        /^Package: /{pkg=$2}
        /^Directory: /{dir=$2}
        /^Checksums-Sha256:/{s=1; next}
        /^[^ ]/{s=0}
        s && pkg==p && index($3, start)==1 && $3 !~ /\.asc$/ {name=$3; sum=$1}
        /^$/ {if (name!="") {print sum, name, dir; exit} pkg=""; dir=""; s=0}' "$index" | head -1)
    if [ -z "$line" ]; then
        say "the archive has no ${start}* of $package (is the version still in $suite?)"
        exit 1
    fi
    read -r sum file dir <<<"$line"
    if [ ! -f "$downloads/$file" ] || ! echo "$sum  $downloads/$file" | sha256sum -c --quiet - 2>/dev/null; then
        say "fetching $file"
        curl -fsS --retry 3 -o "$downloads/$file.part" "$mirror/$dir/$file"
        echo "$sum  $downloads/$file.part" | sha256sum -c --quiet - ||
            { say "$file does not match the hash the archive lists"; exit 1; }
        mv "$downloads/$file.part" "$downloads/$file"
    fi
    echo "$downloads/$file"
}

# unpack STAGE: the stage's orig tarball into $work/STAGE, with the patches of its Debian
# revision when one is named.
unpack() {
    local package upstream revision tarball
    read -r package upstream revision <<<"${source[$1]}"
    rm -rf "${work:?}/$1"
    mkdir -p "$work/$1"
    tarball=$(fetch "$package" "${package}_$upstream.orig.tar.")
    tar -xf "$tarball" -C "$work/$1" --strip-components=1
    if [ -n "${revision:-}" ]; then
        tarball=$(fetch "$package" "${package}_$upstream-$revision.debian.tar.")
        tar -xf "$tarball" -C "$work/$1"
        while read -r patch _; do
            case "$patch" in '' | '#'*) continue ;; esac
            patch -d "$work/$1" -p1 --quiet <"$work/$1/debian/patches/$patch"
        done <"$work/$1/debian/patches/series"
    fi
}

toolchain=$project/cmake/mingw-w64.cmake
jobs=$(nproc)

# SQLite: the amalgamation is made from the source tree by its own makefile (with tclsh), then
# compiled for Windows as a static library for Qt's SQLite driver.
build_sqlite() {
    unpack sqlite
    cd "$work/sqlite"
    ./configure --disable-tcl >/dev/null
    make sqlite3.c
    mkdir -p "$prefix/include" "$prefix/lib"
    x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
        -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
    x86_64-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$prefix/include/"
}

# Qt: the modules the programs and their tests use, shared, with the host's tools (moc, uic, rcc,
# lrelease) from Debian's Qt of the same version. TLS through Windows' own Schannel. The regular
# expressions without PCRE2's JIT: its per-thread stack is a thread_local whose destructor, with
# MinGW's emulated TLS, runs after the thread's storage is gone, so any worker thread that matched
# one (Qt SQL loading its driver filters a folder by "*.dll") crashed at its end.
build_qt() {
    unpack qt
    cmake -S "$work/qt" -B "$work/qt-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE=Release \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF \
        -DFEATURE_openssl=OFF -DFEATURE_schannel=ON \
        -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_sqlite=ON \
        -DFEATURE_system_sqlite=ON -DSQLite3_INCLUDE_DIR="$prefix/include" \
        -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a" \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF \
        -DFEATURE_tabletevent=OFF -DCMAKE_C_FLAGS=-DPCRE2_DISABLE_JIT
    cmake --build "$work/qt-build" -j "$jobs"
    cmake --install "$work/qt-build"
}

# QCustomPlot: its one source file as a shared library, with a CMake package of its own.
build_qcustomplot() {
    unpack qcustomplot
    cmake -S "$project/cmake/qcustomplot" -B "$work/qcp-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBRIMORA_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DQCP_SOURCE="$work/qcustomplot"
    cmake --build "$work/qcp-build" -j "$jobs"
    cmake --install "$work/qcp-build"
}

# OpenSSL, for the MQTT library's TLS: its libraries only (no programs, no tests, no legacy
# ciphers), as DLLs.
build_openssl() {
    unpack openssl
    cd "$work/openssl"
    ./Configure mingw64 --cross-compile-prefix=x86_64-w64-mingw32- CC=gcc-posix shared no-tests no-legacy \
        --prefix="$prefix" --libdir=lib --openssldir="$prefix/ssl"
    make -j "$jobs" build_libs
    make install_dev
}

# Mosquitto's client library, with TLS through the OpenSSL above.
build_mosquitto() {
    unpack mosquitto
    cmake -S "$project/cmake/mosquitto" -B "$work/mosquitto-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DBRIMORA_WINDOWS_PREFIX="$prefix" \
        -DOPENSSL_ROOT_DIR="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DMOSQUITTO_SOURCE="$work/mosquitto"
    cmake --build "$work/mosquitto-build" -j "$jobs"
    cmake --install "$work/mosquitto-build"
}

# The JSON parser the plant view reads broker messages with: headers and its CMake package only.
build_json() {
    unpack json
    cmake -S "$work/json" -B "$work/json-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DJSON_BuildTests=OFF -DJSON_Install=ON -DJSON_MultipleHeaders=ON
    cmake --install "$work/json-build"
}

# From the first stage missing on: the ones after it were built on what it replaces.
declare -A title=([sqlite]=SQLite [qt]="Qt (about $((30 * 2 / jobs + 1)) minutes on $jobs cores)" [qcustomplot]=QCustomPlot [openssl]=OpenSSL [mosquitto]="Mosquitto's library" [json]="the JSON parser")
rebuild=
for stage in "${stages[@]}"; do
    [ "$stage" = "${missing[0]}" ] && rebuild=1
    [ -n "$rebuild" ] || continue
    rm -f "$root/stages/$stage"-*
    step "building ${title[$stage]}" "build_$stage"
    touch "$root/stages/$stage-${key[$stage]}"
done

# The sources stay in the downloads; what was built from them goes.
rm -rf "$work"
say "done: $prefix"
echo "$prefix"
