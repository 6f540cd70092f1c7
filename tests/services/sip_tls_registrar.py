#!/usr/bin/env python3
"""A registrar over TLS for the tests: accepts every REGISTER (200, the Contact echoed with its expiry) on
127.0.0.1:<port> with the given certificate chain and key. Python's standard library only."""
import socket
import ssl
import sys
import threading


def reply(request):
    head = request.split("\r\n\r\n", 1)[0].split("\r\n")
    method = head[0].split(" ", 1)[0]
    headers = []
    expires = "3600"
    for line in head[1:]:
        name = line.split(":", 1)[0].strip().lower()
        if name in ("via", "v", "from", "f", "call-id", "i", "cseq"):
            headers.append(line)
        elif name in ("to", "t"):
            headers.append(line + ";tag=registrar")
        elif name in ("contact", "m"):
            contact = line
        elif name == "expires":
            expires = line.split(":", 1)[1].strip()
    if method == "REGISTER" and expires != "0":
        headers.append(contact.split(";expires=")[0] + ";expires=" + expires)
    status = "200 OK" if method in ("REGISTER", "OPTIONS") else "405 Method Not Allowed"
    return "SIP/2.0 " + status + "\r\n" + "\r\n".join(headers) + "\r\nContent-Length: 0\r\n\r\n"


def serve(connection):
    buffer = b""
    try:
        while True:
            data = connection.recv(65536)
            if not data:
                return
            buffer += data
            while b"\r\n\r\n" in buffer:
                head, rest = buffer.split(b"\r\n\r\n", 1)
                length = 0
                for line in head.split(b"\r\n"):
                    name, _, value = line.partition(b":")
                    if name.strip().lower() in (b"content-length", b"l"):
                        length = int(value.strip())
                if len(rest) < length:
                    break
                buffer = rest[length:]
                text = head.decode("utf-8", "replace")
                if text.strip():
                    connection.sendall(reply(text + "\r\n\r\n").encode())
    except (OSError, ssl.SSLError):
        pass
    finally:
        connection.close()


def main():
    port, chain, key = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(chain, key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(8)
    while True:
        connection, _ = listener.accept()
        try:
            secure = context.wrap_socket(connection, server_side=True)
        except (OSError, ssl.SSLError):
            connection.close()
            continue
        threading.Thread(target=serve, args=(secure,), daemon=True).start()


if __name__ == "__main__":
    main()
