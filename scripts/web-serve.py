#!/usr/bin/env python3
"""Serves a folder of the browser build over HTTP with the types browsers insist on (application/wasm
for streaming compilation) and without caching, so a rebuilt page is the one that loads."""
import argparse
import functools
import http.server


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
                      '.html': 'text/html; charset=utf-8', '.txt': 'text/plain; charset=utf-8',
                      '.webm': 'video/webm', '.ogg': 'audio/ogg'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('folder')
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer((args.bind, args.port), functools.partial(Handler, directory=args.folder))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
