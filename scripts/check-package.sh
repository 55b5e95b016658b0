#!/usr/bin/env bash
# Builds the Debian packages from a build tree and checks them as an administrator would: lintian
# (no error, no warning) on each, the headless package free of any GUI library, the old example conffile removed, the
# desktop and AppStream files, the service unit (systemd-analyze verify, and its security exposure
# at most 2.0), and a second packaging of the same tree byte for byte the same.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Not from the environment: the packages carry the time of the last commit by themselves. A
# commit made between the two rounds (in a working copy) changes that time: the rounds are run again.
unset SOURCE_DATE_EPOCH
commit_now() { git -C "$source" rev-parse -q HEAD 2>/dev/null || true; }
for attempt in 1 2 3; do
    before=$(commit_now)
    for round in first second; do
        rm -rf "${work:?}/$round" && mkdir -p "$work/$round"
        cpack --config "$build/CPackConfig.cmake" -B "$work/$round" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
        [ "$round" = first ] && sleep 1.1 # a time stamp of the packaging would differ
    done
    [ "$(commit_now)" = "$before" ] && break
done
headless=$(ls "$work"/first/brimora-datalogger-headless_*.deb)
window=$(ls "$work"/first/brimora-datalogger_*.deb)
sim=$(ls "$work"/first/brimora-sim_*.deb)
for deb in "$headless" "$window" "$sim"; do
    echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
    cmp "$deb" "$work/second/$(basename "$deb")" || { echo "packaging again gave other bytes"; exit 1; }
done
echo "reproducible: a second packaging gave the same bytes"

# Not as root: lintian refuses to unpack a package as root without it.
lintian --fail-on error,warning --display-level ">=warning" --allow-root "$headless" "$window" "$sim"
echo "lintian: no error, no warning"

# The box without a screen takes no GUI library; the window comes with the launcher it needs.
depends=$(dpkg-deb -f "$headless" Depends)
if grep -Eq 'libqt6(gui|widgets|printsupport)|qcustomplot|qpa-plugins' <<<"$depends"; then
    echo "the headless package needs a GUI library: $depends"; exit 1
fi
dpkg-deb -f "$headless" Pre-Depends | grep -q init-system-helpers || { echo "no Pre-Depends on init-system-helpers"; exit 1; }
dpkg-deb -f "$window" Depends | grep -q "brimora-datalogger-headless (= " || { echo "the window package does not depend on the headless one"; exit 1; }
# The example is documentation, never read: no conffile, and the one 1.4.0 shipped is taken away
# by dpkg on upgrade (preinst, postinst and postrm all call the helper, as it wants).
control=$(dpkg-deb --ctrl-tarfile "$headless" | tar -t)
if grep -qx ./conffiles <<<"$control"; then
    echo "the headless package has conffiles: $(dpkg-deb --ctrl-tarfile "$headless" | tar -xO ./conffiles)"; exit 1
fi
for script in preinst postinst postrm; do
    grep -q '^dpkg-maintscript-helper rm_conffile /etc/brimora/machine.conf.example 1.5.0~ -- "\$@"$' <<<"$(dpkg-deb --ctrl-tarfile "$headless" | tar -xO "./$script")" \
        || { echo "$script does not remove the old example conffile"; exit 1; }
done
listing=$(dpkg-deb -c "$headless")
grep -q ' \./etc/brimora/$' <<<"$listing" || { echo "the headless package has no /etc/brimora"; exit 1; }
grep -q '/usr/share/doc/brimora-datalogger-headless/examples/machine.conf$' <<<"$listing" \
    || { echo "the commented example is not among the examples"; exit 1; }
echo "headless package: $depends"
# The translations, one per language, where the programs look for them: with the launcher (its
# usage is translated), which the window's package depends on.
contents=$(dpkg-deb -c "$headless")
for language in de es fr it; do
    grep -q "/usr/share/brimora-datalogger/translations/brimora_$language.qm$" <<<"$contents" \
        || { echo "the headless package has no brimora_$language.qm"; exit 1; }
done

appstreamcli validate --no-net "$source/packaging/brimora-datalogger.metainfo.xml"
desktop-file-validate "$source/packaging/brimora-datalogger.desktop"

# The unit as installed, with an instance name; ExecStart at this build's program, which exists.
dpkg-deb -x "$headless" "$work/root"
unit="$work/brimora-datalogger@line-1.service"
sed "s|^ExecStart=/usr/bin/brimora-datalogger|ExecStart=$build/app/brimora-datalogger|" \
    "$work/root/usr/lib/systemd/system/brimora-datalogger@.service" >"$unit"
grep -q "^ExecStart=$build/app/brimora-datalogger " "$unit" || { echo "the unit does not start /usr/bin/brimora-datalogger"; exit 1; }
systemd-analyze verify --man=no "$unit"
# A configuration it cannot run with (exit 2) is tried once; the instance name is the machine's id.
grep -qx "RestartPreventExitStatus=2" "$unit" || { echo "the unit restarts a configuration that cannot run"; exit 1; }
grep -q "^ExecStart=.* --machine %i \$OPTIONS$" "$unit" || { echo "the unit does not name the machine after its instance"; exit 1; }
score=$(systemd-analyze security --offline=yes "$unit" 2>&1 | sed -n 's/.*Overall exposure level for .*: \([0-9.]*\) .*/\1/p')
echo "service exposure: $score"
awk -v s="$score" 'BEGIN { exit !(s != "" && s <= 2.0) }' || { echo "exposure above 2.0"; exit 1; }
