#!/usr/bin/env python3
"""A loopback HTTP server for the tests of the update check and the HTML
dialogs. Usage: test_http_server.py FOLDER. Prints "PORT <n>" once it
listens on 127.0.0.1, then serves until killed. Every request line is
appended to FOLDER/requests.log.

Paths:
  /WebServices/...      200 with the bytes of FOLDER/answer (empty when missing)
  /status/<code>/...    that status with a short body
  /close/...            closes the connection without an answer
  /slow/...             answers after 5 seconds
  /redirect/...         302 to the same path without "/redirect"
  /big/...              200 with 2 MiB of JSON-looking text
  /page/<name>          200 with FOLDER/<name> as text/html
"""
import http.server
import os
import sys
import time

FOLDER = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def send_body(self, status, body, ctype="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        with open(os.path.join(FOLDER, "requests.log"), "a", encoding="latin-1") as log:
            log.write(self.requestline + "\n")
        path = self.path
        if path.startswith("/WebServices/"):
            try:
                with open(os.path.join(FOLDER, "answer"), "rb") as f:
                    body = f.read()
            except FileNotFoundError:
                body = b""
            self.send_body(200, body)
        elif path.startswith("/status/"):
            code = int(path.split("/")[2])
            self.send_body(code, b"error page")
        elif path.startswith("/close/"):
            self.close_connection = True
            self.connection.shutdown(2)
        elif path.startswith("/slow/"):
            time.sleep(5)
            self.send_body(200, b"{}")
        elif path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", path[len("/redirect"):])
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
        elif path.startswith("/big/"):
            self.send_body(200, b"{\"x\":\"" + b"a" * (2 * 1024 * 1024) + b"\"}")
        elif path.startswith("/page/"):
            name = path[len("/page/"):].split("?")[0]
            try:
                with open(os.path.join(FOLDER, os.path.basename(name)), "rb") as f:
                    body = f.read()
                self.send_body(200, body, "text/html; charset=utf-8")
            except FileNotFoundError:
                self.send_body(404, b"missing", "text/plain")
        else:
            self.send_body(404, b"unknown", "text/plain")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
