#!/usr/bin/python3
"""scapy_peer.py FOLDER: Scapy's SSL 2.0 automata as the other end of our engine's connections.

A test connects to the announced port and sends one line:

    client KIND          play the client and offer this one cipher kind (hex)
    server CERT KEY      play the server with these PEM files of FOLDER

SSL then runs over that same connection. The server sends back whatever it gets. The client sends
the line "hello", and then sends back the answer.
"""

import ast
import io
import os
import re
import select
import socket
import socketserver
import sys

from scapy.automaton import ATMT
from scapy.layers.tls.automaton_cli import TLSClientAutomaton
from scapy.layers.tls.automaton_srv import TLSServerAutomaton
from scapy.layers.tls.handshake_sslv2 import SSLv2ClientHello
from scapy.packet import Raw

LOOPBACK = "127.0.0.1"
WAIT_SECONDS = 60


class Client(TLSClientAutomaton):
    kind = None

    def add_msg(self, message):
        if isinstance(message, SSLv2ClientHello):
            message.ciphers = [self.kind]
        # The automaton gives out the data that it has deciphered only by printing it.
        answers = re.findall(r"Received: (b'.*')", sys.stdout.getvalue())
        if answers and isinstance(message, Raw):
            message.load = ast.literal_eval(answers[-1])
        super().add_msg(message)


class Server(TLSServerAutomaton):
    """Listens on a socket that is bound already. The automaton would bind a port of its own, which
    another program may have taken by then."""

    listener = None

    @ATMT.state()
    def BIND(self):
        self.serversocket = self.listener
        raise self.WAITING_CLIENT()


def start_client(kind):
    with socket.create_server((LOOPBACK, 0)) as listener:
        listener.settimeout(WAIT_SECONDS)
        client = Client(dport=listener.getsockname()[1], version="sslv2",
                        data=[b"hello\n", b"the answer"])
        client.kind = int(kind, 16)
        client.runbg()
        return listener.accept()[0]


def start_server(certificate, key):
    listener = socket.create_server((LOOPBACK, 0))
    server = Server(sport=listener.getsockname()[1], mycert=certificate, mykey=key)
    server.listener = listener
    server.runbg()
    return socket.create_connection(listener.getsockname())


def relay(one, other):
    while ready := select.select([one, other], [], [], WAIT_SECONDS)[0]:
        data = ready[0].recv(65536)
        if not data:
            return
        (other if ready[0] is one else one).sendall(data)


class Connection(socketserver.StreamRequestHandler):
    """An automaton opens its own socket, so it runs in a child process behind a relay."""

    rbufsize = 0  # what follows the line belongs to the handshake

    def handle(self):
        sys.stdout = io.StringIO()
        sys.stdin = os.fdopen(os.pipe()[0])  # out of data, the client waits here and keeps quiet
        role, *arguments = self.rfile.readline().decode().split()
        start = {"client": start_client, "server": start_server}[role]
        relay(self.connection, start(*arguments))


if __name__ == "__main__":
    os.chdir(sys.argv[1])
    with socketserver.ForkingTCPServer((LOOPBACK, 0), Connection) as server:
        print(f"SCAPY_PEER_PORT={server.server_address[1]}", flush=True)
        server.serve_forever()
