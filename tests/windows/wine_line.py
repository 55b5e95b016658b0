#!/usr/bin/env python3
"""The Windows logger under Wine, fed by a pseudo-terminal behind Wine's COM1.

hangup:   FRAMES frames at RATE frames/s, then the line hangs up: every frame is a row of the CSV
          log, and the loss is said.
taskkill: the rows held in memory (autosave 9999) are saved when `taskkill` asks the program to end.
logoff:   the same when the session ends (`wineboot --end-session`).
window:   the window program (run by tests/windows/WindowDrive.cpp): Start, Menu and Set reach the
          line as their bytes, and at the end of the session every frame is a row.
window-taskkill: the same, the window ended by `taskkill`.

Usage: wine_line.py hangup|taskkill|logoff|window|window-taskkill WINDOWS_BUILD_DIR [FRAMES] [RATE]
The Wine prefix, WINEPATH and the display come from the environment (scripts/windows-test.sh).
"""
import os
import pty
import select
import subprocess
import sys
import tempfile
import time
import glob
import csv
import threading


def frame(i):
    # A machine idle on its scale, the weight counting up so that every row is known by it.
    fields = [1, 100 + i, 100, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 500, 0, 0, 0, 0, 0]
    return ("#" + ",".join(str(f) for f in fields) + "$\r\n").encode()


def quiet(command, check=False):
    # Not into pipes: a Wine process a command starts (the desktop, a service) keeps them open
    # long after the command has ended.
    return subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=check, timeout=120)


def wine_path(path):
    return "Z:" + path.replace("/", "\\")


def restart_wine():
    quiet(["wineserver", "-k"])
    quiet(["wineserver", "-w"])


def open_line(prefix):
    master, slave = pty.openpty()
    name = os.ttyname(slave)
    os.close(slave)  # opened again by Wine; the master keeps the terminal
    # Raw: the bytes pass unchanged in both directions.
    import termios
    import tty
    fd = os.open(name, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    # Wine makes COM1 of the device its Ports key names (else of /dev/ttyS0): a link of ours that
    # leads to this run's terminal.
    link = os.path.join(prefix, "com1-line")
    if os.path.lexists(link):
        os.unlink(link)
    os.symlink(name, link)
    # The Wine server of an earlier run may be on its way out (it lingers a few seconds after its
    # last program): it is ended and waited for, and a command that met it going is tried again.
    restart_wine()
    for attempt in range(5):
        if quiet(["wine", "reg", "add", "HKLM\\Software\\Wine\\Ports", "/v", "COM1", "/d", link, "/f"]).returncode == 0:
            break
        time.sleep(1)
        restart_wine()
    else:
        sys.exit("Wine's COM1 could not be set")
    # The devices are made again by a new Wine server: the one running now ends first.
    restart_wine()
    subprocess.Popen(["wineserver", "-p5"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).wait()
    return master, fd


def wait_for(stream_lines, text, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if any(text in line for line in stream_lines):
            return True
        time.sleep(0.05)
    return False


def read_rows(out):
    rows = []
    logs = [p for p in sorted(glob.glob(os.path.join(out, "*.csv")))
            if not p.endswith("-fills.csv") and not os.path.basename(p).startswith("audit-")]
    for path in logs:
        with open(path, newline="") as f:
            rows += list(csv.reader(f))[1:]
    return rows, logs


def send(master, frames, rate, first=0):
    period = 1.0 / rate
    start = time.time()
    for i in range(frames):
        target = start + i * period
        now = time.time()
        if target > now:
            time.sleep(target - now)
        os.write(master, frame(first + i))


def give_up(process, why):
    """Ends the test, saying what Wine was doing then."""
    alive = process.poll() is None
    processes = subprocess.run(["ps", "-eo", "pid,stat,etime,args"], capture_output=True, text=True).stdout
    print("\n".join(line for line in processes.splitlines() if "wine" in line or ".exe" in line), flush=True)
    process.kill()
    sys.exit(f"{why} ({'still running' if alive else f'ended with {process.returncode}'})")


def start(command, label):
    """Starts a Windows program; its output lines are gathered (and echoed) as they come."""
    process = subprocess.Popen(["wine", *command], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    lines = []

    def read():
        for raw in process.stdout:
            line = raw.decode(errors="replace").rstrip()
            lines.append(line)
            print(label + ":", line, flush=True)

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    return process, lines, reader


def start_logger(build, out, autosave):
    exe = os.path.join(build, "app", "brimora-datalogger.exe")
    logger, lines, reader = start([exe, "--headless", "--port", "COM1", "--output", wine_path(out),
                                   "--autosave", str(autosave)], "logger")
    if not wait_for(lines, "connected to COM1", 60):
        give_up(logger, "the logger did not connect to COM1")
    return logger, lines, reader


def end_logger(logger, how):
    """Ends the logger as a Windows user or the system would, and returns its exit status."""
    if how == "taskkill":
        quiet(["wine", "taskkill", "/im", "brimora-datalogger.exe"])
    elif how == "logoff":
        quiet(["wine", "wineboot", "--end-session"])
    try:
        return logger.wait(30)
    except subprocess.TimeoutExpired:
        logger.kill()
        sys.exit(f"the logger did not end by {how}")


def check_rows(out, expected, what):
    rows, logs = read_rows(out)
    weights = [int(r[2]) for r in rows]
    print(f"{what}: {len(rows)} rows in {len(logs)} files for {len(expected)} frames", flush=True)
    if weights != expected:
        missing = sorted(set(expected) - set(weights))
        sys.exit(f"{what}: the rows do not match the frames: {len(missing)} missing, first {missing[:5]}")


def hangup(build, frames, rate):
    """Every frame a row, at the machine's fastest rate, and a hang-up said and lossless."""
    out = tempfile.mkdtemp(prefix="brimora-wine-")
    master, keep = open_line(os.environ["WINEPREFIX"])
    logger, lines, reader = start_logger(build, out, 1)
    send(master, frames, rate)
    time.sleep(0.2)  # the last frames pass; then both ends of the terminal close
    os.close(keep)
    os.close(master)
    if not wait_for(lines, "device lost", 20):
        logger.kill()
        sys.exit("the hang-up was not said")
    end_logger(logger, "taskkill")
    reader.join(5)
    check_rows(out, [100 + i for i in range(frames)], "hang-up")
    check_audit(out, ["start", "clock", "batch", "connect", "device lost", "disconnect", "end"])


def check_audit(out, expected):
    """The audit trail of the run, its events in order, each by the Windows user who ran it."""
    events, users = [], set()
    for path in sorted(glob.glob(os.path.join(out, "audit-*.csv"))):
        with open(path, newline="") as f:
            for row in list(csv.reader(f))[1:]:
                events.append(row[1])
                users.add(row[5])
    print(f"audit trail: {events}, users {sorted(users)}", flush=True)
    if [e for e in events if e in expected] != expected:
        sys.exit(f"the audit trail holds {events}, not {expected} in order")
    if not users or "unknown" in users or "" in users:
        sys.exit(f"the audit trail does not name the user: {sorted(users)}")


def ending(build, frames, rate, how):
    """The rows held in memory (a large autosave count) are saved when the program is ended."""
    out = tempfile.mkdtemp(prefix="brimora-wine-")
    master, keep = open_line(os.environ["WINEPREFIX"])
    logger, lines, reader = start_logger(build, out, 9999)
    send(master, frames, rate)
    time.sleep(0.3)
    status = end_logger(logger, how)
    reader.join(5)
    os.close(keep)
    os.close(master)
    if not any("stopped: " in line for line in lines):
        sys.exit(f"{how}: the logger did not come to its own end (status {status})")
    check_rows(out, [100 + i for i in range(frames)], how)


def read_keys(master, wanted, timeout):
    got = b""
    deadline = time.time() + timeout
    while len(got) < wanted and time.time() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            got += os.read(master, 64)
    return got


def window(build, frames, rate, how):
    """The window: the keys reach the line as their bytes, every frame is a row, and the end of the
    session saves every row held in memory."""
    out = tempfile.mkdtemp(prefix="brimora-wine-")
    master, keep = open_line(os.environ["WINEPREFIX"])
    exe = os.path.join(build, "tests", "windows", "window_drive.exe")
    drive, lines, reader = start([exe, wine_path(out)], "window")
    if not wait_for(lines, "connected", 90):
        give_up(drive, "the window did not connect to COM1")
    # The keys are offered once the machine's display is in: a first frame.
    os.write(master, frame(0))
    keys = read_keys(master, 3, 20)
    print(f"keys on the line: {keys!r}", flush=True)
    if keys != b"123":
        drive.kill()
        sys.exit(f"Start, Menu and Set did not reach the line as 1, 2, 3: {keys!r}")
    send(master, frames - 1, rate, first=1)
    time.sleep(0.5)
    if how == "taskkill":
        quiet(["wine", "taskkill", "/im", "window_drive.exe"])
    else:
        quiet(["wine", "wineboot", "--end-session"])
    try:
        status = drive.wait(60)
    except subprocess.TimeoutExpired:
        drive.kill()
        sys.exit("the window did not end with the session")
    reader.join(5)
    os.close(keep)
    os.close(master)
    print(f"the window ended with status {status}", flush=True)
    check_rows(out, [100 + i for i in range(frames)], "window")


def main():
    mode, build = sys.argv[1], sys.argv[2]
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    rate = float(sys.argv[4]) if len(sys.argv) > 4 else 200
    if mode == "hangup":
        hangup(build, frames, rate)
    elif mode == "window":
        window(build, frames, rate, "logoff")
    elif mode == "window-taskkill":
        window(build, frames, rate, "taskkill")
    elif mode in ("taskkill", "logoff"):
        ending(build, frames, rate, mode)
    else:
        sys.exit("usage: wine_line.py hangup|taskkill|logoff|window|window-taskkill BUILD [FRAMES] [RATE]")


if __name__ == "__main__":
    main()
