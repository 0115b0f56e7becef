// Prints what a cold load of the browser game's site costs against a static
// page showing one Chinese label in the site's first WOFF2 face, at 390x844
// DPR 3 (a phone, touch) and 1366x768 DPR 1, unthrottled and at 40 ms
// latency and 9 Mbit/s (CDP Network.emulateNetworkConditions): RUNS loads of
// each page alternating, every one in a new browser context (no cache, no
// service worker), and their medians of
//
// - the time from the navigation's start to the frame in which the main
//   window is complete, judged from outside, by what the page shows and
//   not by anything it says: 摇骰子 laid out and visible, no face loading,
//   every picture in view arrived and, in the game's page, the browser's
//   largest-contentful-paint entry of a picture (the photograph painted);
// - the time to a player's first result: 家务骰子 pressed as soon as it
//   can be pressed (its check box is there and visible), then 摇骰子, until
//   a chores face shows (a tap on the phone, a click on the desktop);
// - the bytes the server sent (status line, headers and body, as
//   tools/serve_site.py --log counts them) for the page's own requests until
//   the window is complete and the page's network is idle (no request for
//   500 ms); and, counted apart, what the service worker fetches for its
//   cache once the window is complete (it is registered only then), until
//   it is active;
// - the time the page spends making the code page table at start-up.
//
// CPU=N slows the page's processor N times, as a phone's is (Lighthouse's
// mobile emulation takes 4). A benchmark: it prints figures and asserts
// nothing.
//
//   BUILD_ONLY=1 scripts/web-tests.sh && npm ci
//   [CPU=4] node bench/web/cold_load.mjs [RUNS]        (default 10)
import { fromWorker, h, logical, median, networks, screens, serveCopy, thousands } from './lib.mjs';

const runs = Number(process.argv[2] || 10);
const cpu = Number(process.env.CPU || 1);
const chores = h.faces['家务骰子'][0];

// In each page, from its start: resolves window.complete with the time of
// the first frame in which the window is complete; `picture`: whether that
// needs a picture as the largest paint (the game's page). The browser tells
// a largest paint some frames after it is on screen: the time taken is that
// of the paint (the entry's renderTime) where it comes after the frame in
// which the rest holds.
function watchCompletion(picture) {
  if (window !== window.top) return;
  let painted = null;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) if (e.url && painted === null) painted = e.renderTime || e.loadTime;
  }).observe({ type: 'largest-contentful-paint', buffered: true });
  const shows = (text) => {
    const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      if (n.data.trim() !== text) continue;
      const e = n.parentElement, r = e.getBoundingClientRect();
      if (r.width > 0 && r.height > 0 && e.checkVisibility({ visibilityProperty: true, opacityProperty: true })) {
        return true;
      }
    }
    return false;
  };
  const arrived = () => [...document.images].every((i) => {
    const r = i.getBoundingClientRect();
    const inView = r.width > 0 && r.bottom > 0 && r.top < innerHeight && i.checkVisibility();
    return !inView || (i.complete && i.naturalWidth > 0);
  });
  window.complete = new Promise((resolve) => {
    let rest = null;
    const tick = () => {
      if (rest === null && document.body && shows('摇骰子') && document.fonts.status === 'loaded' && arrived()) {
        rest = performance.now();
      }
      if (rest !== null && (!picture || painted !== null)) resolve(Math.max(rest, picture ? painted : 0));
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

const server = await serveCopy();
const browser = await h.launch();

async function load(file, screen, network) {
  const game = file === '';
  const context = await browser.newContext(screen.options);
  await context.addInitScript(watchCompletion, game);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (network.conditions) await cdp.send('Network.emulateNetworkConditions', network.conditions);
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  const from = await server.settled();
  await page.goto(server.url + file, { waitUntil: 'commit' });
  const ms = await page.evaluate(() => window.complete);
  let played = NaN;
  if (game) {
    // A player's first result: each control pressed as soon as it can be.
    const touch = !!screen.options.hasTouch;
    for (const control of [page.getByRole('checkbox', { name: '家务骰子' }), page.getByRole('button', { name: '摇骰子' })]) {
      await (touch ? control.tap() : control.click());
    }
    played = await page.evaluate((faces) => new Promise((resolve) => {
      const look = () => {
        const shown = document.querySelector('.window.page [data-name="透明显示3"]');
        if (shown && shown.checkVisibility() && faces.includes(shown.textContent)) resolve(performance.now());
        else requestAnimationFrame(look);
      };
      look();
    }), chores);
  }
  // What making the code page table took (app/web/cp936.js): decoding, then
  // making the table of it.
  const table = await page.evaluate(() => performance.getEntriesByName('code page 936').map((e) => e.duration));
  await page.waitForLoadState('networkidle');
  // The service worker, where the page registers one, has cached what it
  // caches once it is active.
  await page.evaluate(() => navigator.serviceWorker?.getRegistration()
    .then((r) => (r ? navigator.serviceWorker.ready : null)));
  const to = await server.settled();
  await context.close();
  const entries = server.log.slice(from + 1, to).filter((e) => !e.path.startsWith('/bench-mark-'));
  const files = {};
  let sent = 0, worker = 0;
  for (const e of entries) {
    if (fromWorker(e)) {
      worker += e.bytes;
    } else {
      sent += e.bytes;
      files[logical(e.path)] = (files[logical(e.path)] || 0) + e.bytes;
    }
  }
  return { ms, played, table, sent, worker, files, requests: entries.filter((e) => !fromWorker(e)).length };
}

console.log(`${runs} alternating cold loads of each page${cpu > 1 ? `, the processor ${cpu}x slower` : ''}; medians`);
for (const screen of screens) {
  for (const network of networks) {
    const game = [], ref = [];
    for (let i = 0; i < runs; ++i) {
      game.push(await load('', screen, network));
      ref.push(await load('reference.html', screen, network));
    }
    const g = median(game.map((r) => r.ms)), r = median(ref.map((x) => x.ms));
    console.log(`${screen.name}, ${network.name}: the main window complete in ${g.toFixed(0)} ms, ` +
                `the one-label page in ${r.toFixed(0)} ms: ${(g / r).toFixed(2)}x; ` +
                `a player's first result in ${median(game.map((x) => x.played)).toFixed(0)} ms`);
    const decoding = median(game.map((x) => x.table[0] ?? NaN)), making = median(game.map((x) => x.table[1] ?? NaN));
    console.log(`  the code page table: decoded in ${decoding.toFixed(1)} ms, made in ${making.toFixed(1)} ms`);
    if (network.conditions) continue;
    const names = Object.keys(game[0].files).sort((a, b) => game[0].files[b] - game[0].files[a]);
    const parts = names.map((n) => `${n} ${thousands(median(game.map((x) => x.files[n] || 0)))}`);
    console.log(`  bytes sent until the window is complete and the network idle: ` +
                `${thousands(median(game.map((x) => x.sent)))} in ${median(game.map((x) => x.requests))} responses ` +
                `(${parts.join(', ')}); the one-label page ${thousands(median(ref.map((x) => x.sent)))}`);
    console.log(`  then the service worker's cache: ${thousands(median(game.map((x) => x.worker)))} bytes; ` +
                `in all ${thousands(median(game.map((x) => x.sent + x.worker)))}`);
  }
}
await browser.close();
await server.stop();
