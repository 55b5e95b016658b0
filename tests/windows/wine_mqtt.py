#!/usr/bin/env python3
"""The Windows programs and a plant's MQTT broker (Mosquitto on this machine), under Wine.

publish: the headless logger on COM1 publishes every frame over TLS with a login (the broker's
         authority given with --mqtt-ca, the password in the environment); the broker is stopped
         and started again in the middle, and a consumer in a session the broker keeps still gets
         every frame; at the end the machine is said "offline".
plant:   the plant window reads the fills a machine publishes into its SQLite history, each once,
         also those delivered again.

Usage: wine_mqtt.py publish|plant WINDOWS_BUILD_DIR [FRAMES] [RATE]
The Wine prefix, WINEPATH and the display come from the environment (scripts/windows-test.sh).
"""
import json
import os
import re
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_line as line  # noqa: E402

MOSQUITTO = os.environ.get("BRIMORA_MOSQUITTO", "/usr/sbin/mosquitto")
PASSWORD = "pl4nt-s3cret"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def accepts(port):
    with socket.socket() as s:
        s.settimeout(0.2)
        return s.connect_ex(("127.0.0.1", port)) == 0


class Broker:
    """Mosquitto on free loopback ports, keeping its sessions across a restart."""

    def __init__(self, folder, tls=False):
        self.folder = folder
        self.port = free_port()
        self.tls_port = free_port() if tls else None
        conf = (f"per_listener_settings true\nmax_queued_messages 0\npersistence true\n"
                f"persistence_location {folder}/\n"
                f"user root\nlistener {self.port} 127.0.0.1\nallow_anonymous true\n")
        if tls:
            subprocess.run(
                "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2 -subj '/CN=Plant CA'"
                " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj '/CN=localhost'"
                " && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > ext.cnf"
                " && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt"
                " -days 2 -extfile ext.cnf && touch passwords"
                f" && mosquitto_passwd -b passwords filler {PASSWORD} && chmod 644 server.key passwords",
                shell=True, cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            conf += (f"listener {self.tls_port} 127.0.0.1\ncafile {folder}/ca.crt\ncertfile {folder}/server.crt\n"
                     f"keyfile {folder}/server.key\nallow_anonymous false\npassword_file {folder}/passwords\n")
        with open(os.path.join(folder, "mosquitto.conf"), "w") as f:
            f.write(conf)
        self.process = None

    def start(self):
        log = open(os.path.join(self.folder, "mosquitto.log"), "ab")
        self.process = subprocess.Popen([MOSQUITTO, "-c", os.path.join(self.folder, "mosquitto.conf")],
                                        stdout=log, stderr=log, cwd=self.folder)
        deadline = time.time() + 10
        while not accepts(self.port):
            if time.time() > deadline or self.process.poll() is not None:
                sys.exit("mosquitto did not start: " + open(os.path.join(self.folder, "mosquitto.log")).read())
            time.sleep(0.05)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(10)

    def publish(self, topic, payload, retain=False):
        command = ["mosquitto_pub", "-h", "127.0.0.1", "-p", str(self.port), "-q", "1", "-t", topic, "-m", payload]
        subprocess.run(command + (["-r"] if retain else []), check=True, timeout=30)

    def read_retained(self, topic):
        done = subprocess.run(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(self.port), "-t", topic, "-C", "1",
                               "-W", "5"], capture_output=True, text=True, timeout=30)
        return done.stdout.strip()


def program(build, name):
    return os.path.join(build, "app", name)


def end(process, image):
    """Ends a program as Windows does (taskkill), and returns the exit status of `process`."""
    line.quiet(["wine", "taskkill", "/im", image])
    try:
        return process.wait(30)
    except subprocess.TimeoutExpired:
        process.kill()
        sys.exit(f"{image} did not end by taskkill")


def sequences(path):
    seen, copies = set(), 0
    if os.path.exists(path):
        with open(path, errors="replace") as f:
            for text in f:
                found = re.search(r'"seq":(\d+)', text)
                if found:
                    n = int(found.group(1))
                    copies += n in seen
                    seen.add(n)
    return seen, copies


def publish(build, frames, rate):
    """Every frame reaches a consumer over TLS with a login, across a restart of the broker."""
    folder = tempfile.mkdtemp(prefix="brimora-wine-mqtt-")
    out = os.path.join(folder, "logs")
    os.mkdir(out)
    broker = Broker(folder, tls=True)
    broker.start()
    received = os.path.join(folder, "received.txt")
    consumer = subprocess.Popen(["mosquitto_sub", "-h", "127.0.0.1", "-p", str(broker.port), "-q", "1", "-c", "-i",
                                 "wine-consumer", "-t", "brimora/win/frame"],
                                stdout=open(received, "w"), stderr=subprocess.DEVNULL)
    master, keep = line.open_line(os.environ["WINEPREFIX"])
    os.environ["BRIMORA_MQTT_PASSWORD"] = PASSWORD
    logger, lines, reader = line.start([program(build, "brimora-datalogger.exe"), "--headless", "--port", "COM1",
                                 "--output", line.wine_path(out), "--autosave", "1",
                                 "--mqtt", f"mqtts://127.0.0.1:{broker.tls_port}",
                                 "--mqtt-ca", line.wine_path(os.path.join(folder, "ca.crt")),
                                 "--mqtt-user", "filler", "--machine", "win",
                                 "--mqtt-store", line.wine_path(os.path.join(folder, "store"))], "logger")
    del os.environ["BRIMORA_MQTT_PASSWORD"]
    if not line.wait_for(lines, "connected to COM1", 60):
        line.give_up(logger, "the logger did not connect to COM1")
    if not line.wait_for(lines, "MQTT broker up", 30):
        line.give_up(logger, "the logger did not reach the broker over TLS")
    third = frames // 3
    line.send(master, third, rate)
    broker.stop()
    if not line.wait_for(lines, "MQTT broker down", 30):
        line.give_up(logger, "the broker's going was not said")
    line.send(master, third, rate, first=third)
    broker.start()
    line.send(master, frames - 2 * third, rate, first=2 * third)
    deadline = time.time() + 60
    while len(sequences(received)[0]) < frames and time.time() < deadline:
        time.sleep(0.2)
    status = end(logger, "brimora-datalogger.exe")
    reader.join(5)
    os.close(keep)
    os.close(master)
    seen, copies = sequences(received)
    said = broker.read_retained("brimora/win/status")
    consumer.terminate()
    consumer.wait(10)
    broker.stop()
    print(f"{len(seen)} of {frames} frames at the consumer ({copies} sent twice); status {said!r}; "
          f"the logger ended with {status}", flush=True)
    line.check_rows(out, [100 + i for i in range(frames)], "publish")
    if seen != set(range(1, frames + 1)):
        missing = sorted(set(range(1, frames + 1)) - seen)
        sys.exit(f"frames missing at the consumer: {len(missing)}, first {missing[:5]}")
    if said != "offline":
        sys.exit(f"the machine was not said offline at the end: {said!r}")


def fill(seq):
    return json.dumps({
        "seq": seq, "connection": "2026-12-20-08-00-00", "time": "2026-12-20T08:00:05.000+01:00", "units": "gr",
        "EndTime": "2026/12/20 08:00:05.000", "Container": seq, "Kind": "Automatic", "Target": 500,
        "Duration": 4000, "NetAtStop": 497, "FinalNet": 500 + seq % 3, "Deviation": seq % 3, "Aborted": False,
        "Interrupted": False, "Batch": "B-1", "Article": "",
    }, separators=(",", ":"))


def stored(database):
    if not os.path.exists(database):
        return -1
    try:
        with sqlite3.connect(f"file:{database}?mode=ro", uri=True, timeout=5) as db:
            return db.execute("SELECT COUNT(*) FROM fills").fetchone()[0]
    except sqlite3.Error:
        return -1


def plant(build, fills):
    """The plant window stores every fill the broker hands it, once."""
    folder = tempfile.mkdtemp(prefix="brimora-wine-plant-")
    broker = Broker(folder)
    broker.start()
    line.restart_wine()
    database = os.path.join(folder, "plant.sqlite")
    view, lines, reader = line.start([program(build, "brimora-datalogger.exe"), "--plant", "--mqtt",
                               f"mqtt://127.0.0.1:{broker.port}", "--plant-db", line.wine_path(database),
                               "--client-id", "wine-plant"], "plant")
    broker.publish("brimora/line-1/status", "online", retain=True)
    # The first fill again and again until the view has it: it has subscribed by then.
    deadline = time.time() + 90
    while stored(database) < 1:
        if time.time() > deadline or view.poll() is not None:
            line.give_up(view, "the plant window stored no fill")
        broker.publish("brimora/line-1/fill", fill(1))
        time.sleep(1)
    for seq in range(2, fills + 1):
        broker.publish("brimora/line-1/fill", fill(seq))
    broker.publish("brimora/line-1/fill", fill(2))  # delivered again: stored once
    deadline = time.time() + 30
    while stored(database) < fills and time.time() < deadline:
        time.sleep(0.2)
    # The launcher runs the window program, which taskkill asks to close; the launcher then ends
    # with the window's status.
    status = end(view, "brimora-datalogger-window.exe")
    reader.join(5)
    broker.stop()
    count = stored(database)
    print(f"{count} of {fills} fills in the history; the plant window ended with {status}", flush=True)
    if count != fills:
        sys.exit(f"the history holds {count} fills, not {fills}")


def main():
    mode, build = sys.argv[1], sys.argv[2]
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    rate = float(sys.argv[4]) if len(sys.argv) > 4 else 200
    if mode == "publish":
        publish(build, frames, rate)
    elif mode == "plant":
        plant(build, 20)
    else:
        sys.exit("usage: wine_mqtt.py publish|plant BUILD [FRAMES] [RATE]")


if __name__ == "__main__":
    main()
