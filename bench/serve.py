#!/usr/bin/env python3
"""Serves the files of one folder over HTTP/1.1 on 127.0.0.1 at an ephemeral port; prints the port,
then serves until killed. Used by bench/run for the loopback pages.

Bodies go out with socket.sendfile (the kernel's sendfile), so the server is never the slow side of
a comparison: the reference tools and Vantrel read from the same fast source."""
import os
import socket
import sys
import threading

HEADER_LIMIT = 65536


def read_request(conn):
    """The request head up to the blank line, or None when the peer closed first."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk or len(data) > HEADER_LIMIT:
            return None
        data += chunk
    return data.split(b"\r\n\r\n", 1)[0].decode("latin-1")


def respond(conn, folder, head):
    """Answers one request; returns True when the connection may serve another."""
    request_line = head.split("\r\n", 1)[0].split(" ")
    if len(request_line) < 2 or request_line[0] not in ("GET", "HEAD"):
        conn.sendall(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
        return False
    name = os.path.basename(request_line[1].split("?", 1)[0])
    path = os.path.join(folder, name)
    if not name or not os.path.isfile(path):
        conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
        return True
    with open(path, "rb") as f:
        size = os.fstat(f.fileno()).st_size
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                     b"Content-Length: %d\r\n\r\n" % size)
        if request_line[0] == "GET":
            conn.sendfile(f)
    return True


def serve(conn, folder):
    with conn:
        try:
            while True:
                head = read_request(conn)
                if head is None or not respond(conn, folder, head):
                    return
        except OSError:
            return


def main():
    folder = sys.argv[1]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, folder), daemon=True).start()


if __name__ == "__main__":
    main()
