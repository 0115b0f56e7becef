// The site as a player's browser meets it: every file served precompressed
// with the headers it needs, every text drawn in the game's own faces, what
// a screen reader reads, a reload without a network after one visit, and
// installability.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import * as h from './harness.mjs';

let server, browser;
before(async () => {
  server = await h.serve();
  browser = await h.launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

describe('the files', () => {
  const files = readdirSync(h.site).filter((f) => !f.endsWith('.br') && !f.endsWith('.gz'));

  test('each is served precompressed as the browser accepts, with its type and cache lifetime', async () => {
    // Twins lie beside what compresses: the page, the scripts, the program.
    const twinned = (file, suffix) => existsSync(path.join(h.site, file + suffix));
    for (const file of files.filter((f) => /\.(html|js|wasm)$/.test(f))) {
      assert.ok(twinned(file, '.br') && twinned(file, '.gz'), file);
    }
    for (const file of files) {
      const original = readFileSync(path.join(h.site, file));
      const br = twinned(file, '.br') ? 'br' : twinned(file, '.gz') ? 'gzip' : null;
      for (const [accept, encoding, decode] of [['br, gzip', br, br === 'br' ? brotliDecompressSync : gunzipSync],
                                                ['gzip', twinned(file, '.gz') ? 'gzip' : null, gunzipSync],
                                                ['identity', null, (b) => b]]) {
        const res = await h.get(server.url + file, { 'Accept-Encoding': accept });
        assert.equal(res.status, 200, file);
        assert.equal(res.headers['content-encoding'], encoding ?? undefined, `${file} for ${accept}`);
        if (!encoding) {
          assert.ok(res.body.equals(original), `${file} as it is`);
          continue;
        }
        assert.equal(res.headers.vary, 'Accept-Encoding');
        assert.ok(decode(res.body).equals(original), `${file} as ${encoding} is the file`);
      }
      const res = await h.get(server.url + file);
      const type = res.headers['content-type'];
      const cache = res.headers['cache-control'];
      if (/\.[0-9a-f]{10}\.\w+$/.test(file)) assert.equal(cache, 'public, max-age=31536000, immutable', file);
      else assert.equal(cache, 'no-cache', file);
      if (file.endsWith('.wasm')) assert.equal(type, 'application/wasm');
      if (file.endsWith('.webmanifest')) assert.equal(type, 'application/manifest+json');
    }
    assert.equal((await h.get(server.url + 'index.html.br')).status, 404, 'the twins are not pages of their own');
  });

  test('the page and the worker carry the page\'s policy, every response the security headers', async () => {
    const policy = readFileSync(path.join(h.site, 'index.html'), 'utf8')
      .match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)[1];
    for (const directive of ["script-src 'self' 'wasm-unsafe-eval'", "object-src 'none'", "base-uri 'none'"]) {
      assert.ok(policy.split('; ').includes(directive), directive);
    }
    for (const [name, policed] of [['', true], ['index.html', true], ['sw.js', true],
                                   [files.find((f) => f.endsWith('.wasm')), false], ['no-such-file.js', false]]) {
      const res = await h.get(server.url + name);
      assert.equal(res.headers['content-security-policy'], policed ? `${policy}; frame-ancestors 'none'` : undefined,
                   name);
      assert.equal(res.headers['x-content-type-options'], 'nosniff', name);
      assert.equal(res.headers['referrer-policy'], 'same-origin', name);
    }
  });

  test('the server serves the folder\'s own files and nothing else, and HEAD without a body', async () => {
    // A copy of the site with links to a file outside it: one as a page,
    // one as the brotli twin of a file of the site.
    const outside = mkdtempSync(path.join(tmpdir(), 'dorvessa-outside-'));
    const folder = mkdtempSync(path.join(tmpdir(), 'dorvessa-site-'));
    writeFileSync(path.join(outside, 'secret.html'), 'secret');
    cpSync(h.site, folder, { recursive: true });
    symlinkSync(path.join(outside, 'secret.html'), path.join(folder, 'leak.html'));
    rmSync(path.join(folder, 'manifest.webmanifest.br'));
    symlinkSync(path.join(outside, 'secret.html'), path.join(folder, 'manifest.webmanifest.br'));
    const own = await h.serve(folder);
    // The raw bytes of a response, up to the server's closing.
    const raw = (method, target) => new Promise((resolve, reject) => {
      const { port } = new URL(own.url);
      const socket = net.connect(Number(port), '127.0.0.1', () => {
        socket.end(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: br\r\nConnection: close\r\n\r\n`);
      });
      const chunks = [];
      socket.on('data', (c) => chunks.push(c));
      socket.on('end', () => resolve(Buffer.concat(chunks).toString('latin1')));
      socket.on('error', reject);
    });
    const status = (response) => Number(response.split(' ')[1]);
    try {
      for (const target of ['/leak.html', '/../' + path.basename(outside) + '/secret.html', '/..%2findex.html',
                            '/%2e%2e/index.html', '//etc/hostname', '/.', '/index.html.br']) {
        const response = await raw('GET', target);
        assert.equal(status(response), 404, target);
        assert.ok(!response.includes('secret'), target);
      }
      // A twin that lies outside is not sent: the file itself is.
      const manifest = await raw('GET', '/manifest.webmanifest');
      assert.equal(status(manifest), 200);
      assert.ok(!manifest.includes('secret') && !/content-encoding/i.test(manifest));
      for (const [target, code] of [['/', 200], ['/sw.js', 200], ['/leak.html', 404]]) {
        const response = await raw('HEAD', target);
        assert.equal(status(response), code, target);
        const [head, body] = response.split('\r\n\r\n');
        assert.match(head, /\r\nContent-Length: [1-9]/, target);
        assert.equal(body, '', `HEAD ${target} has no body`);
      }
    } finally {
      await own.stop();
      rmSync(folder, { recursive: true, force: true });
      rmSync(outside, { recursive: true, force: true });
    }
  });

  test('the service worker knows every file of the site', () => {
    const sw = readFileSync(path.join(h.site, 'sw.js'), 'utf8');
    const list = (name) => JSON.parse(sw.match(new RegExp(`const ${name} = (\\[[^\\]]*\\])`))[1]);
    const expected = ['./', ...files.filter((f) => f !== 'index.html' && f !== 'sw.js')];
    assert.deepEqual([...list('FILES'), ...list('KEPT')].sort(), expected.sort());
    // Kept only where the browser loaded them: each picture at each scale
    // and format, each of the Song face's strikes, the icons but the page's
    // own, the code page table.
    const strike = /^song[0-9]+-(start|rest)\./;
    assert.ok(files.some((f) => strike.test(f)), 'the site has strikes');
    assert.deepEqual(list('KEPT').filter((f) => !/^(background|logo)-[123]x\./.test(f) && !strike.test(f))
      .map((f) => f.split('.')[0]).sort(),
                     ['cp936', 'icon-16', 'icon-192', 'icon-48', 'icon-512', 'icon-maskable-512']);
    assert.deepEqual(list('FILES').filter((f) => strike.test(f)), []);
  });
});

test('every text the game shows is drawn in its own faces', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  // (At 1 device pixel to the CSS pixel the markers, regular at 14 px, are
  // drawn from the Song face's strike of 14 pixels.)
  assert.deepEqual(await h.drawingFamilies(page, '.window .label .text, .menutop span'),
                   ['Dorvessa Sans', 'Dorvessa Song', 'Dorvessa Song 14px']);
  assert.deepEqual(await h.drawingFamilies(page, '[data-name="透明标签5"] .text, .menutop span'), ['Dorvessa Sans']);
  // Every face of every kind, as it comes up in the result labels.
  for (const kind of h.kinds) {
    await page.keyboard.press(kind.key);
    await h.marker(page, kind.caption).and(page.locator('[aria-checked=true]')).waitFor();
    const unseen = kind.results.map((_, i) => new Set(h.faces[kind.caption][i]));
    while (unseen.some((s) => s.size)) {
      await page.evaluate(() => document.querySelectorAll('[data-name^="透明显示"] .text')
        .forEach((e) => { e.textContent = ''; }));
      await page.keyboard.press(' ');
      await h.rolled(page, kind);
      const shown = await h.shownResults(page);
      kind.results.forEach((n, i) => unseen[i].delete(shown[n]));
      const selector = kind.results.map((n) => `[data-name="${n}"] .text`).join(', ');
      assert.deepEqual(await h.drawingFamilies(page, selector), ['Dorvessa Song'], JSON.stringify(shown));
    }
  }
  // The boxes and the information windows.
  await h.chooseMenu(page, '菜单', '关于');
  await page.getByRole('alertdialog', { name: '注意' }).waitFor();
  assert.deepEqual(await h.drawingFamilies(page, '.box .title, .box .text, .box .ok'), ['Dorvessa Sans']);
  await page.keyboard.press('Enter');
  for (const item of ['使用说明', '更新说明']) {
    await h.chooseMenu(page, '程序说明', item);
    await h.dialogNamed(page, item).waitFor();
    assert.deepEqual(await h.drawingFamilies(page, 'dialog .title, dialog textarea, dialog .link .text'),
                     ['Dorvessa Sans']);
    await page.keyboard.press('Escape');
    await h.dialogNamed(page, item).waitFor({ state: 'detached' });
  }
  h.noProblems(problems);
  await context.close();
});

test('the page keeps its policy: what it does not allow is refused', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  // An inline script, as an injection would add it, does not run; the
  // browser reports the refusal.
  const refused = page.waitForEvent('console', (m) => m.type() === 'error' &&
                                                       m.text().includes("Content Security Policy directive 'script-src"));
  const ran = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.injected = true';
    document.head.append(script);
    return window.injected === true;
  });
  assert.equal(ran, false);
  await refused;
  assert.deepEqual(problems.filter((p) => !p.includes('Content Security Policy')), []);
  await context.close();
});

describe('code page 936', () => {
  const tableFile = () => readdirSync(h.site).find((f) => /^cp936\.[0-9a-f]{10}\.bin$/.test(f));
  // The table the program converts with, as it lies in its memory.
  const tableInUse = (page, bytes) => page.evaluate((n) => {
    const at = Module._dorvessa_cp936_room(n);
    return at ? Array.from(HEAPU8.subarray(at, at + n)) : null;
  }, bytes);
  const tableRequests = (page) => {
    const asked = [];
    page.on('request', (r) => { if (/\/cp936\.[0-9a-f]{10}\.bin$/.test(r.url())) asked.push(r.url()); });
    return asked;
  };

  test("the browser's own decoder makes glibc's table: nothing is downloaded for it", async () => {
    const glibc = readFileSync(path.join(h.site, tableFile()));
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await h.keepOffline(context, server.url);
    const page = await context.newPage();
    const problems = h.watch(page);
    const asked = tableRequests(page);
    await page.goto(server.url);
    await h.running(page);
    assert.deepEqual(asked, []);
    assert.ok(Buffer.from(await tableInUse(page, glibc.length)).equals(glibc), "the table is glibc's");
    h.noProblems(problems);
    await context.close();
  });

  test('a browser whose decoder makes another table downloads glibc\'s and converts as glibc', async () => {
    const glibc = readFileSync(path.join(h.site, tableFile()));
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await h.keepOffline(context, server.url);
    // A decoder that reads 啊 (B0A1) as 阿.
    await context.addInitScript(() => {
      const Decoder = TextDecoder;
      window.TextDecoder = class extends Decoder {
        decode(...args) {
          const text = super.decode(...args);
          return this.encoding === 'gbk' ? text.replaceAll('啊', '阿') : text;
        }
      };
    });
    const page = await context.newPage();
    const problems = h.watch(page);
    const asked = tableRequests(page);
    await page.goto(server.url);
    await h.running(page);
    assert.deepEqual(asked, [server.url + tableFile()]);
    assert.ok(Buffer.from(await tableInUse(page, glibc.length)).equals(glibc), "the table is glibc's");
    await h.chooseMenu(page, '程序说明', '使用说明');
    const dialog = h.dialogNamed(page, '使用说明');
    await dialog.waitFor();
    assert.equal(await dialog.getByRole('textbox').inputValue(), h.storedText('usage.txt'));
    h.noProblems(problems);
    await context.close();
  });
});

describe('what a screen reader reads', () => {
  test('the roles and names of the main window, in reading order', async () => {
    const { context, page, problems } = await h.openPage(browser, server.url);
    assert.equal(await page.getByRole('main').ariaSnapshot(), [
      '- main:',
      '  - menubar:',
      '    - menuitem "菜单"',
      '    - menuitem "程序说明"',
      '  - checkbox "情趣骰子": □',
      '  - text: 情趣骰子',
      '  - checkbox "家务骰子": □',
      '  - text: 家务骰子',
      '  - checkbox "就餐游玩骰子": □',
      '  - text: 就餐游玩骰子',
      '  - checkbox "分歧吵架道歉骰子": □',
      '  - text: 分歧吵架道歉骰子',
      '  - button "摇骰子"',
      '  - link "点击进入Mibbet博客"',
      '  - link "点击进入52dozo"',
      '  - text: 使用说明：1.请先选择要摇骰子的种类。2.点击摇骰子就可以了',
    ].join('\n'));
    await page.keyboard.press('1');
    await h.marker(page, '情趣骰子').and(page.locator('[aria-checked=true]')).waitFor();
    assert.deepEqual(await h.checkedKinds(page), ['情趣骰子']);
    // A screen reader's activation (a click with no press before it)
    // presses the control.
    await h.marker(page, '家务骰子').evaluate((e) => e.click());
    await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
    await h.marker(page, '情趣骰子').evaluate((e) => e.click());
    await h.marker(page, '情趣骰子').and(page.locator('[aria-checked=true]')).waitFor();
    // A new result is announced: the live region reads it.
    await page.keyboard.press(' ');
    await h.rolled(page, h.kinds[0]);
    const shown = await h.shownResults(page);
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const live = nodes.find((n) => (n.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite'));
    assert.ok(live, 'a polite live region');
    await page.waitForFunction((t) => document.getElementById('news').textContent === t,
                               `${shown['透明显示1']} ${shown['透明显示2']}`);
    h.noProblems(problems);
    await context.close();
  });

  test('dialogs are named by their titles, and only the open one is read', async () => {
    const { context, page, problems } = await h.openPage(browser, server.url);
    await h.chooseMenu(page, '程序说明', '使用说明');
    await h.dialogNamed(page, '使用说明').waitFor();
    assert.ok((await page.getByRole('link', { name: '点击留言' }).count()) === 1);
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const named = (role, name) => nodes.find((n) => n.role?.value === role && n.name?.value === name);
    assert.equal(named('dialog', '使用说明')?.ignored, false);
    assert.equal(named('button', '摇骰子'), undefined, 'the main window is out of reach while the dialog is up');
    await page.keyboard.press('Escape');
    await h.chooseMenu(page, '菜单', '关于');
    assert.equal(await page.getByRole('alertdialog', { name: '注意' }).count(), 1);
    await page.keyboard.press('Enter');
    h.noProblems(problems);
    await context.close();
  });
});

describe('installed and offline', () => {
  test('after one visit the game reloads and plays without a network; it is installable', async () => {
    const profile = mkdtempSync(path.join(tmpdir(), 'dorvessa-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: h.executablePath, args: h.chromiumArgs, viewport: { width: 800, height: 600 },
    });
    try {
      const page = context.pages()[0] || await context.newPage();
      const problems = h.watch(page);
      await page.goto(server.url);
      await h.running(page);
      // The worker has cached every file and controls the page.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const cdp = await context.newCDPSession(page);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      await context.setOffline(true);
      await page.reload();
      await h.running(page);
      await page.keyboard.press('4');
      await h.marker(page, '分歧吵架道歉骰子').and(page.locator('[aria-checked=true]')).waitFor();
      await page.keyboard.press(' ');
      await h.rolled(page, h.kinds[3]);
      // Of the pictures, the worker keeps what this screen showed: the
      // first scale, WebP; the faces' subsets all, and of the Song face's
      // strikes what this screen drew from (the markers' at 14 pixels).
      const kept = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys())
        .map((r) => new URL(r.url).pathname.slice(1)));
      const logical = (f) => f.replace(/\.[0-9a-f]{10}\./, '.');
      assert.deepEqual(kept.filter((f) => /^(background|logo)-/.test(f)).map(logical).sort(),
                       ['background-1x.webp', 'logo-1x.webp']);
      assert.deepEqual(kept.filter((f) => f.endsWith('.woff2')).map(logical).sort(),
                       ['sans-rest.woff2', 'sans-start.woff2', 'song-rest.woff2', 'song-results.woff2',
                        'song-start.woff2', 'song14-start.woff2']);
      h.noProblems(problems);
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });

  test('a new release is what the next load shows, never mixed with the old, and it plays offline', async () => {
    // The released site, served from a folder of its own, visited once;
    // then the folder holds the next release (the same game with its hint
    // line reworded: build-web/tests/web/e2e/site-next/) as a host's would.
    const next = process.env.DORVESSA_NEXT_SITE;
    assert.ok(next, 'DORVESSA_NEXT_SITE names the next release\'s site');
    const nextFiles = readdirSync(next).filter((f) => !f.endsWith('.br') && !f.endsWith('.gz'));
    const folder = mkdtempSync(path.join(tmpdir(), 'dorvessa-site-'));
    cpSync(h.site, folder, { recursive: true });
    const own = await h.serve(folder);
    const profile = mkdtempSync(path.join(tmpdir(), 'dorvessa-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: h.executablePath, args: h.chromiumArgs, viewport: { width: 800, height: 600 },
    });
    const hint = (page) => h.control(page, '透明标签5').textContent();
    const cacheName = (site) => readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const CACHE = "([^"]*)"/)[1];
    try {
      const page = context.pages()[0] || await context.newPage();
      const problems = h.watch(page);
      await page.goto(own.url);
      await h.running(page);
      const released = await hint(page);
      await h.workerKeeps(page, cacheName(h.site));

      rmSync(folder, { recursive: true });
      cpSync(next, folder, { recursive: true });
      // The next load is the new release, its start window too, and asks
      // for nothing but the new release's files.
      const asked = [];
      const listen = (r) => asked.push(new URL(r.url()).pathname.slice(1) || 'index.html');
      page.on('request', listen);
      const html = await (await page.reload()).text();
      await h.running(page);
      await h.settled(page);
      const reworded = await hint(page);
      assert.notEqual(reworded, released);
      assert.ok(html.includes(`>${reworded}</span>`), 'the start window is the new release\'s');
      page.off('request', listen);
      assert.deepEqual(asked.filter((f) => !nextFiles.includes(f)), [], 'only the new release\'s files');

      // Its worker takes over and keeps the new release alone; offline, the
      // next load is the new release again, and it plays.
      await h.workerKeeps(page, cacheName(next));
      await context.setOffline(true);
      await page.reload();
      await h.running(page);
      assert.equal(await hint(page), reworded);
      await page.keyboard.press('2');
      await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
      await page.keyboard.press(' ');
      await h.rolled(page, h.kinds[1]);
      h.noProblems(problems);
    } finally {
      await context.close();
      await own.stop();
      rmSync(profile, { recursive: true, force: true });
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
