#!/usr/bin/env python3
"""The notice host of the framework tests: an HTTP server on loopback that serves the notice
texts the tests write into its folder.

    notice_server.py start DIR   serves DIR/docroot and writes DIR/notice.ini once it listens
    notice_server.py stop DIR    ends the server that start left running

A request for ".../notify/game/N.txt" gets DIR/docroot/N.txt, or 404 (with a body that looks like
a notice) when that file is missing. The first path segment chooses how the body is sent:
"slow" answers after 1.5 s, "chunked" sends chunked transfer coding in pieces of 500 bytes,
"split" the same in a piece of 3 bytes, a pause and the rest; anything else sends it at once.
The server runs under `timeout`, so it ends by itself even when stop never comes.
"""
import http.server
import os
import signal
import socket
import subprocess
import sys
import time

LIFETIME = "900"  # seconds; far beyond a test run


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        parts = [p for p in self.path.split("/") if p]
        mode = parts[0] if parts and parts[0] != "notify" else ""
        name = parts[-1] if parts else ""
        path = os.path.join(self.server.docroot, os.path.basename(name))
        if not name.endswith(".txt") or not os.path.isfile(path):
            body = b"<notify>not here</notify>"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            return
        with open(path, "rb") as f:
            body = f.read()
        if mode == "slow":
            time.sleep(1.5)
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Connection", "close")
        if mode in ("chunked", "split"):
            pieces = [body[i:i + 500] for i in range(0, len(body), 500)]
            if mode == "split":
                pieces = [body[:3], body[3:]]
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for piece in pieces:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.flush()
                time.sleep(0.3 if mode == "split" else 0.05)
            self.wfile.write(b"0\r\n\r\n")
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def serve(directory, port):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.docroot = os.path.join(directory, "docroot")
    server.serve_forever()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start(directory):
    os.makedirs(os.path.join(directory, "docroot"), exist_ok=True)
    port = free_port()
    log = open(os.path.join(directory, "server.log"), "w")
    process = subprocess.Popen(["timeout", LIFETIME, sys.executable, os.path.abspath(__file__), "serve", directory,
                                str(port)], stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                               start_new_session=True)
    end = time.monotonic() + 10
    while time.monotonic() < end:
        if process.poll() is not None:
            break
        with socket.socket() as s:
            s.settimeout(0.2)
            if s.connect_ex(("127.0.0.1", port)) == 0:
                with open(os.path.join(directory, "notice.ini"), "w") as f:
                    f.write("[server]\nport=%d\npid=%d\n" % (port, process.pid))
                return 0
        time.sleep(0.05)
    print("the notice server did not start", file=sys.stderr)
    return 1


def stop(directory):
    ini = os.path.join(directory, "notice.ini")
    if not os.path.exists(ini):
        return 0
    with open(ini) as f:
        values = dict(line.strip().split("=", 1) for line in f if "=" in line)
    try:
        os.killpg(int(values["pid"]), signal.SIGTERM)
    except (ProcessLookupError, KeyError, ValueError):
        pass
    os.remove(ini)
    return 0


if __name__ == "__main__":
    command, directory = sys.argv[1], os.path.abspath(sys.argv[2])
    if command == "serve":
        serve(directory, int(sys.argv[3]))
    else:
        sys.exit(start(directory) if command == "start" else stop(directory))
