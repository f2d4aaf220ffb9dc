#!/usr/bin/env python3
"""A small HTTP server for tests, on 127.0.0.1 and a free port.

Serves the files below --root and, for tests of errors and timing:
  /status/<code>          answers <code> with the body "status <code>"
  /echo                   answers 200 with the request body (any method)
  /slow/<ms>/<path>       waits <ms> milliseconds, then serves <path>
A file beside which lies <file>.drip, holding a number of milliseconds, is sent one byte
each that many milliseconds (a server that never stalls but never gets on either).
Writes the port to --port-file once it listens, and one line "METHOD /path" per request to
--log. With --tls-cert and --tls-key it speaks HTTPS. Stops on SIGTERM.
"""
import argparse
import os
import signal
import sys
import threading
import time
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()
    log_lock = threading.Lock()

    class Handler(SimpleHTTPRequestHandler):
        # One connection per request: a reused connection cannot carry stale bytes from a
        # file that a test rewrote while it was being sent.
        protocol_version = "HTTP/1.0"

        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.root, **kw)

        def log_message(self, *a):
            pass

        def record(self):
            with log_lock, open(args.log, "a") as log:
                log.write(f"{self.command} {self.path}\n")

        def body(self):
            length = int(self.headers.get("Content-Length") or 0)
            return self.rfile.read(length) if length else b""

        def answer(self, code, data):
            if code in (204, 304):
                data = b""  # these answers carry no body
            self.send_response(code)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if data:
                self.wfile.write(data)

        def route(self):
            self.record()
            request_body = self.body()
            path = urlsplit(self.path).path
            parts = path.split("/")
            if len(parts) >= 3 and parts[1] == "status":
                return self.answer(int(parts[2]), f"status {parts[2]}".encode())
            if path == "/echo":
                return self.answer(200, request_body)
            if len(parts) >= 4 and parts[1] == "slow":
                time.sleep(int(parts[2]) / 1000.0)
                self.path = "/" + "/".join(parts[3:])
            if self.command not in ("GET", "HEAD"):
                return self.answer(405, b"method not allowed")
            drip = os.path.join(args.root, unquote(urlsplit(self.path).path).lstrip("/"))
            if os.path.isfile(drip) and os.path.isfile(drip + ".drip"):
                return self.drip(drip)
            return SimpleHTTPRequestHandler.do_GET(self)

        def drip(self, path):
            with open(path + ".drip") as f:
                pause = int(f.read()) / 1000.0
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            for i in range(len(data)):
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(pause)

        do_GET = route
        do_POST = route

    class QuietServer(ThreadingHTTPServer):
        request_queue_size = 128  # many parallel downloads connect at once
        allow_reuse_address = True

        def handle_error(self, request, client_address):
            pass  # clients that hang up early (size checks, time-outs) are expected

    server = QuietServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.tls_cert:
        import ssl
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    signal.signal(signal.SIGTERM, lambda *a: threading.Thread(target=server.shutdown).start())
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, args.port_file)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
