// What the browser game's end-to-end tests share: the site served on
// 127.0.0.1 by tools/serve_site.py, Debian's chromium driven through
// playwright-core (never a downloaded browser), pages that report every
// console error and warning, and the waits (each for a state, never for a
// length of time).
import { spawn } from 'node:child_process';
import http from 'node:http';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const site = process.env.DORVESSA_SITE || path.join(repo, 'build-web', 'site');

// As root chromium needs --no-sandbox; the rest keep it off a network this
// machine does not have.
export const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps',
];
export const executablePath = process.env.DORVESSA_CHROMIUM || '/usr/bin/chromium';

// The site served until stop(); its address.
export async function serve(folder = site) {
  const server = spawn('/usr/bin/python3', [path.join(repo, 'tools', 'serve_site.py'), '--port', '0', folder],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n')[0];
      if (out.includes('\n')) resolve(line.trim());
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before it listened`)));
  });
  return { url, stop: () => new Promise((resolve) => { server.on('exit', resolve); server.kill(); }) };
}

// A GET of the raw bytes and headers, as they travel (fetch would decode).
export function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

export function launch() {
  return chromium.launch({ executablePath, args: chromiumArgs });
}

// The site served and a browser for a test file's tests: started before
// them and ended after them, as `shared.server` and `shared.browser`.
export function siteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

// Requests anywhere but the site get an empty page: the links' new tabs
// load nothing from outside.
export async function keepOffline(context, url) {
  const origin = new URL(url).origin;
  await context.route((u) => u.origin !== origin, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '' }));
}

// A new page (in a new context) that records the console's errors and
// warnings and the page's uncaught errors; `problems` lists them.
export async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1, ...options });
  await keepOffline(context, url);
  const page = await context.newPage();
  const problems = watch(page);
  await page.goto(url);
  await running(page);
  return { context, page, problems };
}

// Records the console's errors and warnings (where the browser reports
// each violation of the page's Content-Security-Policy too) and the page's
// uncaught errors; `problems` lists them.
export function watch(page) {
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') problems.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  return problems;
}

export async function running(page) {
  await page.waitForSelector('html[data-state=running]');
  await page.evaluate(() => document.fonts.ready);
}

// Resolves once the program has handled everything queued for it (a
// posted entry makes its loop come round to an empty queue).
export function settled(page) {
  return page.evaluate(() => {
    const idle = Page.idle();
    Page.post();
    return idle;
  });
}

// Resolves once the site's service worker controls the page and keeps the
// one cache `name` (the release whose sw.js names it): it has taken over.
export function workerKeeps(page, name) {
  return page.evaluate(async (cache) => {
    const kept = async () => navigator.serviceWorker.controller !== null &&
      JSON.stringify(await caches.keys()) === JSON.stringify([cache]);
    while (!await kept()) await new Promise((resolve) => setTimeout(resolve, 50));
  }, name);
}

// The page window complete: the faces it draws with loaded (laid out, it
// has asked for them) and its pictures decoded; the next screenshot draws
// them. Asks nothing of the page's own scripts, which may be held back or
// off.
export async function windowComplete(page) {
  await page.evaluate(() => {
    void document.body.offsetWidth;
    return Promise.all([document.fonts.ready, ...[...document.images].map((i) => i.decode())]);
  });
}

// The families that draw the text of each node `selector` finds, as the
// browser reports them.
export async function drawingFamilies(page, selector) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('DOM.enable');
  await cdp.send('CSS.enable');
  const { root } = await cdp.send('DOM.getDocument', { depth: -1 });
  const { nodeIds } = await cdp.send('DOM.querySelectorAll', { nodeId: root.nodeId, selector });
  const families = new Set();
  for (const nodeId of nodeIds) {
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    for (const f of fonts) families.add(f.familyName);
  }
  await cdp.detach();
  return [...families].sort();
}

// Holds the program's .wasm back from every page of `context` until
// release(): the page's own layer runs, the program does not.
export async function holdProgram(context) {
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await context.route(/\/dorvessa\.[0-9a-f]{10}\.wasm$/, async (route) => {
    await held;
    await route.continue();
  });
  return release;
}

// How many pixels of two PNG pictures of the same size differ (decoded by
// the browser); Infinity when their sizes differ.
export async function differingPixels(browser, a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async ([x, y]) => {
      const decode = async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const c = canvas.getContext('2d');
        c.drawImage(bitmap, 0, 0);
        return c.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [p, q] = [await decode(x), await decode(y)];
      if (p.width !== q.width || p.height !== q.height) return Infinity;
      let differing = 0;
      for (let i = 0; i < p.data.length; i += 4) {
        if (p.data[i] !== q.data[i] || p.data[i + 1] !== q.data[i + 1] || p.data[i + 2] !== q.data[i + 2] ||
            p.data[i + 3] !== q.data[i + 3]) ++differing;
      }
      return differing;
    }, [a.toString('base64'), b.toString('base64')]);
  } finally {
    await page.close();
  }
}

// ---- The game's windows as a player sees them ----

export const kinds = [
  { key: '1', caption: '情趣骰子', results: ['透明显示1', '透明显示2'] },
  { key: '2', caption: '家务骰子', results: ['透明显示3'] },
  { key: '3', caption: '就餐游玩骰子', results: ['透明显示3'] },
  { key: '4', caption: '分歧吵架道歉骰子', results: ['透明显示3'] },
];
// The faces each result label draws from (the game's lists).
export const faces = {
  '情趣骰子': [['舔', '揉', '亲吻', '捏', '咬', '发痒', '打', '吹', '吸'],
               ['嘴唇', '耳朵', '颈部', '脚趾', '咪咪', '大腿', '屁屁', '肚脐', '任人宰割']],
  '家务骰子': [['捏肩膀', '揉脚丫', '呆着', '做饭', '擦地板', '买菜', '洗碗', '洗衣服', '男方听女方指挥', '女方听男方指挥']],
  '就餐游玩骰子': [['女决定', '男决定', '吃西餐', '呆在家', '逛逛街', '看电影', '吃中餐', '逛公园', '游乐场', '动物园']],
  '分歧吵架道歉骰子': [['听男方的', '听女方的', '再来一次', '男方道歉', '女方道歉', '男方给女方买礼物并道歉',
                       '女方给男方买礼物并道歉']],
};
export const results = ['透明显示1', '透明显示2', '透明显示3'];

export const control = (page, name) => page.locator(`.window.page [data-name="${name}"]`);
export const roll = (page) => page.getByRole('button', { name: '摇骰子' });
export const marker = (page, caption) => page.getByRole('checkbox', { name: caption });

// What the result labels show: {name: text} of the shown ones.
export function shownResults(page) {
  return page.evaluate((names) => {
    const shown = {};
    for (const n of names) {
      const e = document.querySelector(`.window.page [data-name="${n}"]`);
      if (e && !e.hidden) shown[n] = e.textContent;
    }
    return shown;
  }, results);
}

export async function rollFontSize(page) {
  return control(page, '透明按钮').locator('.face').evaluate((e) => getComputedStyle(e).fontSize);
}

// The centre of a control's drawn box, in the page's CSS pixels.
export async function centreOf(page, name) {
  const box = await control(page, name).locator('.face').boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Waits until the result labels of `kind` show faces of its lists, and
// checks them.
export async function rolled(page, kind) {
  await page.waitForFunction((names) => names.every((n) =>
    document.querySelector(`.window.page [data-name="${n}"]`).textContent !== ''), kind.results);
  const shown = await shownResults(page);
  assert.deepEqual(Object.keys(shown).sort(), [...kind.results].sort());
  kind.results.forEach((n, i) => assert.ok(faces[kind.caption][i].includes(shown[n]), `${n}: ${shown[n]}`));
}

export async function checkedKinds(page) {
  const checked = [];
  for (const k of kinds) if (await marker(page, k.caption).isChecked()) checked.push(k.caption);
  return checked;
}

// The texts of the information windows as stored (code page 936, CR LF).
export function storedText(name) {
  return new TextDecoder('gbk').decode(readFileSync(path.join(repo, 'resources', 'texts', name))).replaceAll('\r\n', '\n');
}

export const dialogNamed = (page, name) => page.getByRole('dialog', { name, exact: true });
export const mainWindow = (page) => page.locator('.window.page');

export async function chooseMenu(page, top, item) {
  await page.getByRole('menuitem', { name: top, exact: true }).click();
  await page.getByRole('menuitem', { name: item, exact: true }).click();
}

export function noProblems(problems) {
  assert.deepEqual(problems, [], 'the console stays clean');
}
