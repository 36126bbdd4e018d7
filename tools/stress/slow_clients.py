#!/usr/bin/env python3
"""Starts the release server, lets many clients trickle their request heads (or, with --bodies, whole heads and then
their bodies) from a few loopback addresses, and times honest logins from another address meanwhile.

    python3 tools/stress/slow_clients.py [--clients 1000] [--addresses 10] [--rounds 20] [--bodies]

Prints the worst and the median login in milliseconds, and fails when the worst is 100 ms or more.
"""

import argparse
import http.client
import json
import pathlib
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(port, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.1)
    sys.exit("the server did not start")


HONEST_ADDRESS = "127.0.0.200"


def whole(least, most):
    """An option's type: a whole number from `least` to `most`."""
    def read(text):
        try:
            number = int(text)
        except ValueError:
            number = None
        if number is None or not least <= number <= most:
            raise argparse.ArgumentTypeError(f"a whole number from {least} to {most}, not {text!r}")
        return number
    return read


def login(port, name):
    start = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60, source_address=(HONEST_ADDRESS, 0))
    connection.request("POST", "/Client/LoginWithCustomID", json.dumps({"CustomId": name, "CreateAccount": True}),
                       {"Content-Type": "application/json"})
    status = connection.getresponse().status
    connection.close()
    if status != 200:
        sys.exit(f"a login was answered {status}")
    return (time.monotonic() - start) * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--clients", type=whole(0, 100_000), default=1000)
    # The slow clients' addresses run from 127.0.0.1 up, and must stop short of the honest one's.
    parser.add_argument("--addresses", type=whole(1, 199), default=10)
    parser.add_argument("--rounds", type=whole(1, 100_000), default=20)
    parser.add_argument("--bodies", action="store_true", help="send whole heads at once, then trickle long bodies")
    args = parser.parse_args()

    subprocess.run([str(ROOT / "run"), "build"], check=True)
    port, relay = free_port(), free_port()
    with tempfile.TemporaryDirectory() as data:
        server = subprocess.Popen([str(ROOT / "build/release/snoutly-server"), "--port", str(port), "--relay-port",
                                   str(relay), "--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(port)
            slow = []
            for i in range(args.clients):
                client = socket.socket()
                client.bind((f"127.0.0.{1 + i % args.addresses}", 0))
                client.connect(("127.0.0.1", port))
                if args.bodies:
                    client.send(b"POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                b"Content-Type: application/json\r\nContent-Length: 60000\r\n\r\n")
                slow.append(client)
            times = []
            for attempt in range(args.rounds):
                for client in slow:
                    try:
                        client.send(b" " * 64 if args.bodies else b"P")
                    except OSError:
                        pass
                times.append(login(port, f"honest{attempt}"))
                time.sleep(0.1)
            for client in slow:
                client.close()
        finally:
            server.terminate()
            server.wait()
    worst = max(times)
    print(json.dumps({"clients": args.clients, "addresses": args.addresses, "bodies": args.bodies, "logins": len(times),
                      "worst_ms": round(worst, 1), "median_ms": round(statistics.median(times), 1)}))
    return 0 if worst < 100 else 1


if __name__ == "__main__":
    sys.exit(main())
