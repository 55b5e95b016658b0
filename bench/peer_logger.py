#!/usr/bin/env python3
"""The cheapest useful serial logger, to compare against: reads whatever is waiting on the port
and appends it to a file with a time stamp, one write per wake.

usage: peer_logger.py PORT FILE
"""
import sys
import time

import serial


def main():
    port = serial.Serial(sys.argv[1], 115200, timeout=None)
    with open(sys.argv[2], "ab") as out:
        while True:
            data = port.read(max(1, port.in_waiting))
            if not data:
                break
            out.write(time.strftime("%Y-%m-%d %H:%M:%S ").encode() + data)
            out.flush()


if __name__ == "__main__":
    main()
