#!/usr/bin/env python3
"""A local HTTP(S) server for the online tests.

usage: http_test_server.py ROOT [CERT KEY]

Listens on 127.0.0.1 at a free port, says so on standard output ("listening on PORT",
once it accepts connections) and serves the files of ROOT. A few paths behave specially:
  /status/NNN      answers with status NNN and a short body
  /redirect/PATH   answers 302 with Location: /PATH
  /truncated       promises 100 bytes and sends 10, then closes
A file F with a file F.trickle beside it is sent one byte every half second.
Every request (method, path, headers, body) is appended to ROOT/../requests.log.
"""
import http.server
import os
import ssl
import sys
import time

ROOT = sys.argv[1]
LOG = os.path.join(os.path.dirname(os.path.abspath(ROOT)), "requests.log")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        with open(LOG, "ab") as log:
            log.write(("%s %s\n" % (self.command, self.path)).encode())
            log.write(str(self.headers).encode())
            log.write(body + b"\n----\n")

    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.record(body)
        self.route()

    def do_GET(self):
        self.record(b"")
        self.route()

    def route(self):
        path = self.path.split("?", 1)[0]
        if path.startswith("/status/"):
            self.answer(int(path[len("/status/"):].split("/")[0]), b"status body")
        elif path.startswith("/redirect/"):
            self.answer(302, b"", [("Location", "/" + path[len("/redirect/"):])])
        elif path == "/truncated":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        else:
            full = os.path.join(ROOT, path.lstrip("/"))
            if os.path.isfile(full) and os.path.isfile(full + ".trickle"):
                self.trickle(full)
            elif os.path.isfile(full):
                with open(full, "rb") as f:
                    self.answer(200, f.read())
            else:
                self.answer(404, b"not found")

    def trickle(self, full):
        with open(full, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                time.sleep(0.5)
        except OSError:
            pass  # the client gave up
        self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print("listening on", server.server_address[1], flush=True)
server.serve_forever()
