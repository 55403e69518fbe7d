"""A small Marionette client: enough to run scripts in Thunderbird's chrome.

Marionette speaks JSON over TCP, each packet written as its length in ASCII
digits, a colon and the JSON text. A command is [0, id, name, parameters];
its answer is [1, id, error, result].
"""

import json
import socket


class MarionetteError(Exception):
    pass


class Marionette:
    SCRIPT_TIMEOUT_MS = 120000

    def __init__(self, port, timeout=60):
        self._socket = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self._buffer = b""
        self._last_id = 0
        hello = self._read()
        if hello.get("applicationType") != "gecko":
            raise MarionetteError(f"not a Marionette server: {hello}")
        self.command("WebDriver:NewSession", {"capabilities": {}})
        self.command("Marionette:SetContext", {"value": "chrome"})
        self.command("WebDriver:SetTimeouts", {"script": self.SCRIPT_TIMEOUT_MS})

    def _read(self):
        while b":" not in self._buffer:
            self._receive()
        length, rest = self._buffer.split(b":", 1)
        length = int(length)
        self._buffer = rest
        while len(self._buffer) < length:
            self._receive()
        packet, self._buffer = self._buffer[:length], self._buffer[length:]
        return json.loads(packet)

    def _receive(self):
        data = self._socket.recv(1 << 16)
        if not data:
            raise MarionetteError("the connection closed")
        self._buffer += data

    def command(self, name, parameters=None):
        self._last_id += 1
        data = json.dumps([0, self._last_id, name, parameters or {}]).encode()
        self._socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            answer = self._read()
            if answer[0] == 1 and answer[1] == self._last_id:
                break
        if answer[2]:
            raise MarionetteError(answer[2].get("message", answer[2]))
        return answer[3]

    def run(self, script, *args):
        """Runs an async script in the chrome window; its last argument is the
        function that returns its result."""
        return self.command(
            "WebDriver:ExecuteAsyncScript", {"script": script, "args": list(args)}
        )["value"]

    def quit(self):
        try:
            self.command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (MarionetteError, OSError):
            pass
        self._socket.close()
