#!/usr/bin/env python3
"""The Windows installer under Wine, as an administrator runs it.

setup.exe /S installs into C:\\Program Files\\Brimora Data logger with a Start-menu entry and an
entry in "Apps & features"; the installed programs start from there (the launcher passes its
arguments on to the window program through a path with spaces and returns its status); the
Start-menu entry starts the window in Documents\\Brimora; installing again replaces the programs
in place and keeps the user's files; the uninstaller /S leaves no program file, entry or key.

Usage: wine_install.py SETUP.exe LOG.csv
The Wine prefix (made afresh) and the display come from the environment (scripts/wine-env.sh,
xvfb-run).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

PRODUCT = "Brimora Data logger"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + PRODUCT


def wine(*args, timeout=120, check=True, env=None):
    # Into files, not pipes: a Wine process that a command starts (the desktop, a service) keeps
    # its output open long after the command has ended.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(["wine", *args], stdout=out, stderr=err, timeout=timeout,
                              env=dict(os.environ, **(env or {})))
        out.seek(0)
        err.seek(0)
        done.stdout, done.stderr = out.read(), err.read()
    if check and done.returncode != 0:
        sys.exit(f"wine {' '.join(args)} ended with {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done


def unix_path(windows):
    return wine("winepath", "-u", windows).stdout.decode().strip()


def fail(text):
    subprocess.run(["wineserver", "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sys.exit(text)


def wait_until(test, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if test():
            return True
        time.sleep(0.25)
    return test()


def main():
    setup, log = sys.argv[1], sys.argv[2]
    prefix = os.environ["WINEPREFIX"]
    # A new PC: the prefix of an earlier run goes.
    for command in (["wineserver", "-k"], ["wineserver", "-w"]):
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(prefix)
    # Wine links the user's Documents to $HOME/Documents: a home of the test's own, beside the prefix.
    os.environ["HOME"] = prefix + "-home"
    shutil.rmtree(os.environ["HOME"], ignore_errors=True)
    os.makedirs(os.path.join(os.environ["HOME"], "Documents"))
    install = os.path.join(prefix, "drive_c", "Program Files", PRODUCT)
    start_menu = os.path.join(prefix, "drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
    link = os.path.join(start_menu, PRODUCT + ".lnk")

    # One Wine server for the whole test: left to itself it ends a few seconds after the last
    # program, and a command that meets it going fails (a "reg query" then looks like a missing key).
    wine("wineboot", "--init", check=False)
    subprocess.run(["wineserver", "-p"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wine(setup, "/S")
    for name in ("brimora-datalogger.exe", "brimora-datalogger-window.exe", "Qt6Core.dll", "qt.conf",
                 "platforms/qwindows.dll", "translations/brimora_de.qm", "LICENSE.txt", "uninstall.exe"):
        if not os.path.exists(os.path.join(install, name)):
            fail(f"not installed: {name}")
    if not os.path.exists(link):
        fail("no Start-menu entry")
    entry = wine("reg", "query", UNINSTALL_KEY, "/v", "DisplayVersion", check=False)
    if entry.returncode != 0:
        fail("no entry in Apps & features: " + entry.stderr.decode(errors="replace").strip())
    print("installed:", entry.stdout.decode(errors="replace").split()[-1], flush=True)

    # The programs from their folder under Program Files; the launcher starts the window program
    # (the PDF is the window program's) with the arguments as given, and returns its status.
    launcher = "C:\\Program Files\\" + PRODUCT + "\\brimora-datalogger.exe"
    version = wine(launcher, "--version")
    print("version:", version.stdout.decode(errors="replace").strip(), flush=True)
    out = os.path.join(prefix, "drive_c", "report with spaces")
    os.makedirs(out, exist_ok=True)
    pdf = "C:\\report with spaces\\fills report.pdf"
    wine(launcher, "--fills", "Z:" + os.path.abspath(log).replace("/", "\\"), "--pdf", pdf)
    if not os.path.getsize(os.path.join(out, "fills report.pdf")):
        fail("the report was not written through the launcher")
    # The languages: on a German desktop (Wine takes it from LANG) the usage is German, from the
    # translations installed beside the programs.
    german = wine(launcher, "--headless", "--help", env={"LANG": "de_DE.UTF-8"}).stdout.decode("utf-8", errors="replace")
    if "serielle Schnittstelle (COM3)" not in german:
        fail("the German usage was not found:\n" + german[:400])
    status = wine(launcher, "--no-such-option", check=False).returncode
    if status != 2:
        fail(f"the launcher's status for a wrong option is {status}, not 2")

    # The Start-menu entry: the window, working in Documents\Brimora.
    documents = unix_path("C:\\users\\" + os.environ.get("USER", "root") + "\\Documents")
    home = os.path.join(documents, "Brimora")
    window = subprocess.Popen(["wine", "start", "/wait", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\"
                               + PRODUCT + ".lnk"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_until(lambda: os.path.isdir(home), 60):
        window.kill()
        fail(f"the window from the Start menu did not work in {home}")
    wine("wineboot", "--end-session", check=False)
    try:
        window.wait(60)
    except subprocess.TimeoutExpired:
        window.kill()
        fail("the window did not end with the session")
    if not wait_until(lambda: os.path.exists(os.path.join(home, "Settings.ini")), 10):
        fail("the window did not keep its settings in Documents\\Brimora")
    print("the Start-menu entry works in", home, flush=True)

    # Again: an upgrade in place, the user's files kept.
    mine = os.path.join(home, "mine.txt")
    with open(mine, "w") as f:
        f.write("the user's\n")
    wine(setup, "/S")
    if not os.path.exists(os.path.join(install, "brimora-datalogger-window.exe")) or not os.path.exists(mine):
        fail("installing again did not keep the programs and the user's files")

    # Removed: no program file, no entry, no key; the user's files stay.
    wine(install.replace(os.path.join(prefix, "drive_c"), "C:").replace("/", "\\") + "\\uninstall.exe", "/S")
    # The uninstaller runs a copy of itself from the temporary folder and returns at once.
    if not wait_until(lambda: not os.path.exists(install), 60):
        left = [os.path.join(d, f) for d, _, files in os.walk(install) for f in files]
        fail(f"the uninstaller left {len(left)} files: {left[:5]}")
    if os.path.exists(link):
        fail("the Start-menu entry was left")
    if wine("reg", "query", UNINSTALL_KEY, check=False).returncode == 0:
        fail("the entry in Apps & features was left")
    if not os.path.exists(mine):
        fail("the uninstaller removed the user's files")
    print("installed, started, upgraded and removed", flush=True)
    subprocess.run(["wineserver", "-k"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
