// The browser build's figures: the module's and the data's compressed sizes, the time from page
// load to the title on localhost with a cold cache, and the CPU an idle shown line costs (every
// Chromium process of the run, from /proc, and the page's own main-thread task time).
//   scripts/bench-web.sh            (builds build/web first)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const { chromiumArgs, phone, phoneAgent, serve } = await import(path.join(repo, 'tests/web/serve.mjs'));
const webDir = path.join(repo, 'build/web');
const runs = Number(process.env.RUNS || 5);

const mib = (n) => (n / 1048576).toFixed(2) + ' MiB';
for (const file of ['index.wasm', 'index.data', 'index.js', 'index.html']) {
  const bytes = fs.readFileSync(path.join(webDir, file));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  const brotli = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  console.log(`size ${file}: ${mib(bytes.length)}, gzip -9 ${mib(gzip)}, brotli ${mib(brotli)}`);
}

// What is fetched only when first played (music, movies), beside the page: not part of the download
// before the title.
{
  let bytes = 0, gzip = 0, files = 0;
  const walk = (dir) => {
    for (const entry of fs.existsSync(dir) ? fs.readdirSync(dir, { withFileTypes: true }) : []) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) { walk(file); continue; }
      const data = fs.readFileSync(file);
      bytes += data.length; gzip += zlib.gzipSync(data, { level: 9 }).length; files++;
    }
  };
  walk(path.join(webDir, 'content'));
  console.log(`size fetched when first played (${files} files): ${mib(bytes)}, gzip -9 ${mib(gzip)}`);
}

const { server, base } = await serve(webDir, path.join(repo, 'tests/e2e'));
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: chromiumArgs });

function cpuSeconds(pid) {
  // The browser and every process under it.
  const ticks = (p) => {
    try {
      const fields = fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      return Number(fields[11]) + Number(fields[12]);
    } catch { return 0; }
  };
  const children = (p) => {
    try { return fs.readFileSync(`/proc/${p}/task/${p}/children`, 'utf8').trim().split(/\s+/).filter(Boolean); } catch { return []; }
  };
  let total = 0;
  const stack = [String(pid)];
  while (stack.length) {
    const p = stack.pop();
    total += ticks(p);
    stack.push(...children(p));
  }
  return total / 100;
}

async function page(context) {
  const p = await context.newPage();
  await p.emulate({ viewport: phone, userAgent: phoneAgent });
  const lines = [];
  p.on('console', (m) => lines.push([performance.now(), m.text()]));
  return { p, lines };
}

async function until(lines, text, seconds = 60) {
  const end = performance.now() + seconds * 1000;
  for (;;) {
    const hit = lines.find(([, line]) => line.includes(text));
    if (hit) return hit[0];
    if (performance.now() > end) throw new Error('no line ' + text);
    await new Promise((r) => setTimeout(r, 5));
  }
}

const times = [];
const phases = {};  // the page's own marks, from its navigation: when the files were in, the program began …
for (let i = 0; i < runs; ++i) {
  const context = await browser.createBrowserContext();  // a cold cache and no saves
  const { p, lines } = await page(context);
  const start = performance.now();
  await p.goto(base + 'index.html', { waitUntil: 'domcontentloaded' });
  times.push((await until(lines, 'Panel shown: TitleMenu')) - start);
  const marks = await p.evaluate(() => [
    ...performance.getEntriesByType('resource').filter((e) => /index\.(wasm|data)$/.test(e.name))
      .map((e) => [e.name.split('/').pop() + ' in', e.responseEnd]),
    ...performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]),
  ]);
  for (const [name, at] of marks) (phases[name] ||= []).push(at);
  await context.close();
}
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
times.sort((a, b) => a - b);
console.log(`load to title, cold cache (${runs} runs): median ${times[runs >> 1].toFixed(0)} ms, fastest ${times[0].toFixed(0)} ms, slowest ${times[runs - 1].toFixed(0)} ms`);
// veyra:prerun: the module compiled and the data in; veyra:saves-read: IndexedDB read; veyra:main: the game starts.
console.log('  phases (median ms from navigation): ' + Object.entries(phases).sort((a, b) => median(a[1]) - median(b[1]))
  .map(([name, at]) => `${name} ${median(at).toFixed(0)}`).join(', '));

{
  const context = await browser.createBrowserContext();
  const { p, lines } = await page(context);
  await p.goto(base + 'index.html');
  await until(lines, 'Panel shown: TitleMenu');
  const r = await p.evaluate(() => window.veyra.rect('/UI/ModalUI/TitleMenu/NewGame'));
  await p.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await until(lines, 'Printed: The rain had not stopped for three days.');
  await new Promise((resolve) => setTimeout(resolve, 3000));  // the line typed out, the panel still
  const seconds = 10;
  const before = cpuSeconds(browser.process().pid), tasksBefore = (await p.metrics()).TaskDuration;
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = cpuSeconds(browser.process().pid), tasksAfter = (await p.metrics()).TaskDuration;
  console.log(`idle on a shown line, ${seconds} s: every Chromium process ${(100 * (after - before) / seconds).toFixed(2)} % of a core; ` +
              `the page's main thread ${(100 * (tasksAfter - tasksBefore) / seconds).toFixed(2)} %`);
  await context.close();
}

await browser.close();
server.close();
