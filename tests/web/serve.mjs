// A small static server for the browser build (build/web) and the input scripts of tests/e2e
// (under /e2e/), on a free loopback port.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
                '.webm': 'video/webm', '.ogg': 'audio/ogg' };

export async function serve(webDir, e2eDir) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://x');
    const [folder, rest] = url.pathname.startsWith('/e2e/') ? [e2eDir, url.pathname.slice(5)]
                                                            : [webDir, url.pathname.slice(1) || 'index.html'];
    const file = path.resolve(folder, decodeURIComponent(rest));
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

// Debian's Chromium, headless, with software WebGL (no GPU here).
export const chromiumArgs = ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader',
                             '--use-angle=swiftshader'];
export const phone = { width: 780, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
export const portrait = { width: 360, height: 780, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false };
export const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';
