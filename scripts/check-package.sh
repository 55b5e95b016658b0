#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it as an administrator would: lintian
# (no error, no warning), the AppStream file, the service unit (systemd-analyze verify, and its
# security exposure at most 2.0).
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# Not as root: lintian refuses to unpack a package as root without it.
lintian --fail-on error,warning --display-level ">=warning" --allow-root "$deb"
echo "lintian: no error, no warning"

appstreamcli validate --no-net "$source/packaging/brimora-datalogger.metainfo.xml"

# The unit as installed, with an instance name; ExecStart at this build's program, which exists.
dpkg-deb -x "$deb" "$work/root"
unit="$work/brimora-datalogger@line-1.service"
sed "s|^ExecStart=/usr/bin/brimora-datalogger|ExecStart=$build/app/brimora-datalogger|" \
    "$work/root/usr/lib/systemd/system/brimora-datalogger@.service" >"$unit"
grep -q "^ExecStart=$build/app/brimora-datalogger " "$unit" || { echo "the unit does not start /usr/bin/brimora-datalogger"; exit 1; }
systemd-analyze verify --man=no "$unit"
score=$(systemd-analyze security --offline=yes "$unit" 2>&1 | sed -n 's/.*Overall exposure level for .*: \([0-9.]*\) .*/\1/p')
echo "service exposure: $score"
awk -v s="$score" 'BEGIN { exit !(s != "" && s <= 2.0) }' || { echo "exposure above 2.0"; exit 1; }
