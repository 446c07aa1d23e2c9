// The browser build in Debian's Chromium, headless, as a phone: touch, 780 × 360 at device scale 2
// (and portrait). The page is served from build/web by a small server of the test's own; input
// scripts are served from tests/e2e. Run by scripts/test-web.sh (node --test).

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';
import { chromiumArgs, phone, phoneAgent, portrait, serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const webDir = process.env.VEYRA_WEB_DIR || path.join(repo, 'build/web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const shots = path.join(repo, 'build/web-test');
const veyra = process.env.VEYRA || path.join(repo, 'build/release/veyra');

let server, base, browser;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  ({ server, base } = await serve(webDir, path.join(repo, 'tests/e2e')));
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: chromiumArgs });
});

after(async () => {
  await browser?.close();
  server?.close();
});


// A page whose console lines are kept; `context` shares IndexedDB between its pages.
async function open(context, viewport, query = '') {
  const page = await context.newPage();
  await page.emulate({
    viewport,
    userAgent: phoneAgent,
  });
  const lines = [];
  lines.logged = [];  // what went to the console as the log file's lines (console.log)
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'log') lines.logged.push(message.text());
  });
  page.on('pageerror', (error) => lines.push('pageerror: ' + error.message));
  page.requested = [];  // every address the page asked for, in order
  page.on('request', (request) => page.requested.push(request.url()));
  await page.goto(base + 'index.html' + query);
  return { page, lines };
}

// One more copy of the data folder to IndexedDB, waited on. The game's saves were copied as they
// were written; a page whose program has ended may never answer, so the wait is bounded.
async function persisted(page) {
  await page.evaluate(() => Promise.race([
    new Promise((resolve) => { Module.veyraPersisted = resolve; Module.veyraPersist(); }),
    new Promise((resolve) => setTimeout(resolve, 15000)),
  ]));
}

async function until(lines, text, seconds = 30, from = 0) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const index = lines.findIndex((line, i) => i >= from && line.includes(text));
    if (index >= 0) return index;
    if (Date.now() > end) assert.fail(`no console line contains "${text}" within ${seconds} s; the last lines:\n` + lines.slice(-15).map((l) => l.slice(0, 300)).join('\n'));
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function rect(page, name) {
  const end = Date.now() + 10000;
  for (;;) {
    const r = await page.evaluate((n) => window.veyra.rect(n), name);
    if (r && r.width > 0) return r;
    if (Date.now() > end) assert.fail(`${name} is not on screen`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function tapObject(page, name) {
  const r = await rect(page, name);
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// Taps the middle of the screen, as a player reading on, until a line contains `text`; a choice on
// the way is answered with its first option.
async function readUntil(page, lines, text, taps = 200) {
  const viewport = page.viewport();
  const count = (part) => lines.filter((line) => line.includes(part)).length;
  let answered = count('Choices: ');
  for (let i = 0; i < taps; ++i) {
    if (lines.some((line) => line.includes(text))) return;
    if (count('Choices: ') > answered) {
      // On a busy machine a tap can come before the buttons take touches: tap again until the
      // story moves on (a panel goes or a line is printed), rather than read on past the choice.
      const moved = count('Panel hidden: ') + count('Printed: ');
      await new Promise((resolve) => setTimeout(resolve, 300));
      await tapObject(page, 'choice 1');
      const end = Date.now() + 3000;
      while (Date.now() < end && count('Panel hidden: ') + count('Printed: ') === moved)
        await new Promise((resolve) => setTimeout(resolve, 30));
      if (count('Panel hidden: ') + count('Printed: ') > moved) answered++;
      continue;
    }
    const printed = lines.filter((line) => line.includes('Printed: ')).length;
    await page.touchscreen.tap(viewport.width / 2, viewport.height * 0.55);
    const end = Date.now() + 1500;
    while (Date.now() < end && lines.filter((line) => line.includes('Printed: ')).length === printed &&
           !lines.some((line) => line.includes(text)))
      await new Promise((resolve) => setTimeout(resolve, 30));
  }
  await until(lines, text, 1);
}

// How much of the screen is not black, and how many colours it has.
async function look(page, name) {
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  const picture = decodePng(fs.readFileSync(file));
  let lit = 0;
  const colours = new Set();
  for (let i = 0; i < picture.pixels.length; i += 4 * 7) {
    const [r, g, b] = [picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]];
    if (r + g + b > 30) lit++;
    colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
  }
  return { lit: lit / (picture.pixels.length / (4 * 7)), colours: colours.size, picture };
}

test('a phone plays from the title by touch, and a save survives a reload in IndexedDB', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, lines } = await open(context, phone);
    await until(lines, 'Panel shown: TitleMenu', 60);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const title = await look(page, 'title-landscape');
    assert.equal(title.picture.width, 1560, 'the screenshot is at device scale 2');
    assert.ok(title.lit > 0.3 && title.colours > 50, `the title is drawn (lit ${title.lit}, ${title.colours} colours)`);

    await tapObject(page, '/UI/ModalUI/TitleMenu/NewGame');
    await until(lines, 'Printed: The rain had not stopped for three days.', 20);
    await readUntil(page, lines, 'Choices: ');
    await tapObject(page, 'choice 1');
    await until(lines, "Printed: Kai: Then I'll wait too.", 10);
    // The first night ends with @CustomSave and the title.
    await readUntil(page, lines, 'ReLoadEngine', 300);
    await until(lines, 'Panel shown: TitleMenu', 30, lines.findIndex((line) => line.includes('ReLoadEngine')));
    assert.ok(!lines.some((line) => line.includes('CustomSave: the game could not be saved')), 'the save was written');
    // The write reaches IndexedDB before the page goes.
    await persisted(page);

    lines.length = 0;
    await page.reload();
    await until(lines, 'Panel shown: TitleMenu', 60);
    await tapObject(page, '/UI/ModalUI/TitleMenu/EnterGame');
    await until(lines, '有存档，读取存档', 20);
    await until(lines, 'Printed: By evening the rain had thinned to a mist.', 20);
    const story = await look(page, 'continued-landscape');
    assert.ok(story.lit > 0.3, 'the continued story is drawn');
  } finally {
    await context.close();
  }
});

test('the title fits a portrait phone', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, lines } = await open(context, portrait);
    await until(lines, 'Panel shown: TitleMenu', 60);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const shot = await look(page, 'title-portrait');
    const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.width, r.height]; });
    assert.deepEqual(box, [360, 202], 'the canvas is the 16:9 stage across the width');
    // The 16:9 stage is letterboxed: black above and below, the picture in the middle band.
    const { width, height, pixels } = shot.picture;
    const at = (x, y) => { const i = 4 * (y * width + x); return pixels[i] + pixels[i + 1] + pixels[i + 2]; };
    assert.equal(at(width >> 1, 5), 0, 'black above the stage');
    assert.equal(at(width >> 1, height - 5), 0, 'black below the stage');
    assert.ok(shot.colours > 50, 'the stage is drawn');
    // The browser's Back is the phone's back key: it closes the settings.
    await tapObject(page, '/UI/ModalUI/TitleMenu/Settings');
    await until(lines, 'Panel shown: Settings', 10);
    await page.goBack();
    await until(lines, 'Panel hidden: Settings', 10);
    await tapObject(page, '/UI/ModalUI/TitleMenu/NewGame');
    await until(lines, 'Printed: The rain had not stopped for three days.', 20);
  } finally {
    await context.close();
  }
});

test('music is fetched when first played, and no movie comes with the data', async () => {
  const context = await browser.createBrowserContext();
  const { page, lines } = await open(context, phone);
  await until(lines, 'Panel shown: TitleMenu');
  const end = Date.now() + 15000;
  let fetched = [];
  while (Date.now() < end && !fetched.length) {
    fetched = await page.evaluate(() => window.VeyraSounds.fetched.slice());
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(fetched.length > 0, 'the title\'s music was fetched');
  const content = page.requested.filter((url) => url.startsWith(base + 'content/'));
  assert.deepEqual(content, fetched.map((sound) => base + 'content/' + sound),
                   'only the music that plays was fetched beside the data');
  assert.ok(fetched.every((sound) => sound.startsWith('audio/Music/')), fetched.join(', '));
  // The sound device opens when the first clip with sound starts: the fetched music took over.
  const heard = Date.now() + 5000;
  let playing = false;
  while (Date.now() < heard && !playing) {
    playing = await page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext));
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(playing, 'the fetched music plays');
  assert.deepEqual(lines.filter((line) => /cannot be decoded|could not be fetched/.test(line)), []);
  await context.close();
});

test('the lantern game takes a tap on a glowing lantern', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, lines } = await open(context, phone);
    await until(lines, 'Panel shown: TitleMenu', 60);
    await tapObject(page, '/UI/ModalUI/TitleMenu/NewGame');
    await readUntil(page, lines, 'Choices: ');
    await tapObject(page, 'choice 2');  // back inside, where the lanterns come
    await readUntil(page, lines, 'createCount1', 40);
    // A lantern glows fully after half a second; tapped then, it is caught and let go at once,
    // while an untapped one (the next comes a third of a second later) stays for two and a half.
    await new Promise((resolve) => setTimeout(resolve, 700));
    await tapObject(page, '/UI/QTE/Targets/Target1');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await page.evaluate(() => window.veyra.rect('/UI/QTE/Targets/Target1')), null, 'the tapped lantern is caught');
    await until(lines, 'createCount2', 10);
    assert.ok(await page.evaluate(() => window.veyra.rect('/UI/QTE/Targets/Target2')), 'an untapped lantern is still there');
  } finally {
    await context.close();
  }
});

test('a movie in the story plays through the browser\'s decoder', async () => {
  const context = await browser.createBrowserContext();
  try {
    // The first night, saved at its end, from an input script; its saves stay in this context's IndexedDB.
    const scripted = await open(context, phone, '?input=' + encodeURIComponent('/e2e/quit-mid-story.txt'));
    await until(scripted.lines, 'Veyra exit 0', 120);
    await persisted(scripted.page);
    await scripted.page.close();

    const { page, lines } = await open(context, phone);
    await until(lines, 'Panel shown: TitleMenu', 60);
    await tapObject(page, '/UI/ModalUI/TitleMenu/EnterGame');
    await until(lines, 'Printed: By evening the rain had thinned to a mist.', 20);
    await readUntil(page, lines, "Movie: play 'VocalConcert", 400);
    await new Promise((resolve) => setTimeout(resolve, 1200));
    const copied = await page.evaluate(() => VeyraMovies.picturesCopied);
    assert.ok(copied >= 10, `the browser decoded the movie's pictures for the game (${copied} copied)`);
    const first = await look(page, 'movie-1');
    await new Promise((resolve) => setTimeout(resolve, 600));
    const second = await look(page, 'movie-2');
    assert.ok(first.lit > 0.2 && first.colours > 20, `a movie picture is drawn (lit ${first.lit}, ${first.colours} colours)`);
    assert.ok(!first.picture.pixels.equals(second.picture.pixels), 'the movie moves');
  } finally {
    await context.close();
  }
});

// Every journey of tests/e2e through ?input=, against the native headless run of the same script:
// the same exit status and the same log, line for line and to the millisecond of game time. Only
// the lines naming the front end ("Veyra headless: …" / "Veyra web: …"), the window's own report
// of its renderer, font and missing sound device (scripted runs are silent, as natively without a
// device) and the wall-clock time a save records differ.
const journeys = JSON.parse(fs.readFileSync(path.join(here, 'journeys.json'), 'utf8'));
const frontEndOnly = [/^\[ *[\d.]+\] \w+ +Veyra (headless|web): /, /renderer/, /^\[ *[\d.]+\] \w+ +Font: /,
                      /^\[ *[\d.]+\] \w+ +Audio: no sound device/];
const logLines = (lines) => lines.filter((line) => /^\[ *\d+\.\d{3}\] /.test(line) && !frontEndOnly.some((re) => re.test(line)))
                                 .map((line) => line.replace(/"saveDateTime":"[^"]*"/g, '"saveDateTime":"…"'));

// A journey is one script, or several played one after another on the same data folder (natively)
// and the same IndexedDB (in the browser): a launch, then the next.
const scriptsOf = (journey) => journey.scripts || [journey.script];

function nativeRuns(journey) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'veyra-web-journey-'));
  const runs = scriptsOf(journey).map((script, i) => {
    const log = path.join(work, `run${i}.log`);
    const run = spawnSync(veyra, ['--content', path.join(repo, 'content'), '--data', path.join(work, 'data'), '--log', log,
                                  '--input', path.join(repo, 'tests/e2e', script), ...(journey.args || [])],
                          { encoding: 'utf8', cwd: work });
    const lines = fs.existsSync(log) ? fs.readFileSync(log, 'utf8').split('\n').filter(Boolean) : [];
    return { script, status: run.status, lines };
  });
  fs.rmSync(work, { recursive: true, force: true });
  return runs;
}

for (const journey of journeys) {
  test(`journey ${scriptsOf(journey).join(' then ')} through ?input= logs as natively`, async () => {
    const natives = nativeRuns(journey);
    const context = await browser.createBrowserContext();
    try {
      for (const native of natives) {
        assert.ok(native.lines.length > 0, `the native run of ${native.script} logged nothing (status ${native.status})`);
        // Command-line options become address parameters: --cloud-delay 45 is &cloud-delay=45.
        const args = journey.args || [];
        let query = `?input=${encodeURIComponent('/e2e/' + native.script)}`;
        for (let i = 0; i + 1 < args.length; i += 2) query += `&${args[i].slice(2)}=${encodeURIComponent(args[i + 1])}`;
        const { page, lines } = await open(context, phone, query);
        const exit = await until(lines, 'Veyra exit ', journey.seconds || 120);
        assert.equal(lines[exit], `Veyra exit ${native.status}`, lines.slice(-10).join('\n'));
        // The script is /input/NAME in the page's file system.
        const scriptPath = path.join(repo, 'tests/e2e', native.script);
        const web = logLines(lines.logged);
        const expected = logLines(native.lines.map((line) => line.replaceAll(scriptPath, '/input/' + native.script)));
        fs.writeFileSync(path.join(shots, native.script + '.web.log'), web.join('\n') + '\n');
        fs.writeFileSync(path.join(shots, native.script + '.native.log'), expected.join('\n') + '\n');
        const first = web.findIndex((line, i) => line !== expected[i]);
        const at = first < 0 ? Math.min(web.length, expected.length) : first;
        const cut = (line) => (line && line.length > 300 ? line.slice(0, 300) + '…' : line);
        assert.ok(first < 0 && web.length === expected.length,
                  `${native.script}: the logs part at line ${at} (both in ${shots}):\n  web:    ${cut(web[at])}\n  native: ${cut(expected[at])}`);
        // The next launch reads what this one saved.
        await persisted(page);
        await page.close();
      }
    } finally {
      await context.close();
    }
  });
}
