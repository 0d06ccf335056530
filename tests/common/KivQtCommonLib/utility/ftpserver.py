#!/usr/bin/python3
"""FTP server for the tests: ftpserver.py ROOT USER PASSWORD.

Listens on a free port of 127.0.0.1 and prints it. Passive replies name a foreign
address, so a client must connect its data connections to the control peer. A
folder named "hostile" lists names that try to leave the listed folder; a folder
named "unlisted" cannot be listed, though its files can be read and deleted. A file
whose name starts with "understated" reports a size 1000 bytes below its own.
"""
import errno
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

HOSTILE_NAMES = ["../escape.txt", "..", ".", "sub/inner.txt", "back\\slash.txt"]


UNDERSTATED_BY = 1000


class HostileFS(AbstractedFS):
    def getsize(self, path):
        size = super().getsize(path)
        if os.path.basename(path).startswith("understated"):
            return max(size - UNDERSTATED_BY, 0)
        return size

    def listdir(self, path):
        if os.path.basename(os.path.normpath(path)) == "unlisted":
            raise OSError(errno.EACCES, "listing refused")
        return super().listdir(path)

    def format_list(self, basedir, listing, ignore_err=True):
        yield from super().format_list(basedir, listing, ignore_err)
        if os.path.basename(os.path.normpath(basedir)) == "hostile":
            for name in HOSTILE_NAMES:
                line = "-rw-r--r--   1 owner    group           5 Jan 01 00:00 %s\r\n" % name
                yield line.encode("utf8")


def main():
    root, user, password = sys.argv[1:4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.abstracted_fs = HostileFS
    handler.masquerade_address = "192.0.2.1"
    handler.banner = "test server ready"
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
