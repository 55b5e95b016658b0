#!/usr/bin/env bash
# Makes the Windows installer (NSIS) and a zip of the same files from a Windows build: the two
# programs, the DLLs they load (found by following their imports), Qt's plugins the windows need,
# the translations and the licence.
# Usage: scripts/windows-package.sh BUILD_DIR     (writes BUILD_DIR/brimora-datalogger-<version>-win64-*)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
prefix=$(cached BRIMORA_WINDOWS_PREFIX)
version=$(cached CMAKE_PROJECT_VERSION)
compiler=x86_64-w64-mingw32-g++-posix
stage=$build/stage
name=brimora-datalogger-$version-win64
rm -rf "$stage"
mkdir -p "$stage"

# Where a DLL may come from: Qt's and the libraries' folder, then the compiler's runtime.
dll_dirs=("$prefix/bin" "$(dirname "$("$compiler" -print-file-name=libstdc++-6.dll)")"
          "$(dirname "$("$compiler" -print-file-name=libwinpthread-1.dll)")")
# copy_with_imports FILE DEST_SUBDIR: the file, then every DLL it imports that one of dll_dirs has
# (the system's own, KERNEL32 and the like, are Windows'), into the stage's top folder.
copy_with_imports() {
    local file=$1 dest=$stage/${2:-}
    mkdir -p "$dest"
    cp "$file" "$dest/"
    local dll dir
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$stage/$dll" ] && continue
        for dir in "${dll_dirs[@]}"; do
            if [ -f "$dir/$dll" ]; then
                copy_with_imports "$dir/$dll"
                break
            fi
        done
    done
}
copy_with_imports "$build/app/brimora-datalogger.exe"
copy_with_imports "$build/app/brimora-datalogger-window.exe"
# The plugins Qt loads by name: the Windows platform, its native style and SQLite (printing is in
# Qt's PrintSupport itself on Windows).
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll; do
    copy_with_imports "$prefix/plugins/$plugin" "$(dirname "$plugin")"
done
# Qt's own paths are the program's folder, so that plugins and Qt's translations are found wherever
# it is installed.
printf '[Paths]\r\nPrefix=.\r\nPlugins=.\r\nTranslations=translations\r\n' >"$stage/qt.conf"
mkdir -p "$stage/translations"
cp "$build"/app/translations/brimora_*.qm "$stage/translations/"
for language in de es fr it; do
    [ -f "/usr/share/qt6/translations/qtbase_$language.qm" ] &&
        cp "/usr/share/qt6/translations/qtbase_$language.qm" "$stage/translations/"
done
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
# The debugging symbols stay in the build: the installer carries only the code.
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# What the installer installs and its uninstaller removes: exactly these files, then their folders
# if they are empty (the user may have put files of their own there).
(
    cd "$stage"
    {
        find . -type d | sort | while read -r dir; do
            printf 'SetOutPath "$INSTDIR%s"\n' "$(echo "${dir#.}" | tr / '\\')"
            find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
                printf 'File "%s"\n' "$stage/${file#./}"
            done
        done
    } >"$build/installer-files.nsh"
    {
        find . -type f | sort | while read -r file; do
            printf 'Delete "$INSTDIR\\%s"\n' "$(echo "${file#./}" | tr / '\\')"
        done
        find . -mindepth 1 -type d | sort -r | while read -r dir; do
            printf 'RMDir "$INSTDIR\\%s"\n' "$(echo "${dir#./}" | tr / '\\')"
        done
    } >"$build/uninstaller-files.nsh"
)
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -DVERSION="$version" -DOUTFILE="$build/$name-setup.exe" -DSTAGE="$stage" \
    -DFILES="$build/installer-files.nsh" -DUNFILES="$build/uninstaller-files.nsh" -DSIZE_KB="$size_kb" \
    packaging/windows/installer.nsi
rm -f "$build/$name.zip"
(cd "$stage/.." && mv stage "$name" && zip -qr "$build/$name.zip" "$name" && mv "$name" stage)
echo "$build/$name-setup.exe"
echo "$build/$name.zip"
