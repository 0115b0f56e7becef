// Prints what a cold load of the browser game's site costs against a static
// page showing one Chinese label in the same WOFF2 face, at 390x844 DPR 3
// (a phone, touch) and 1366x768 DPR 1, unthrottled and at 40 ms latency and
// 9 Mbit/s (CDP Network.emulateNetworkConditions): RUNS loads of each page
// alternating, every one in a new browser context (no cache, no service
// worker), and their medians of
//
// - the time from the navigation's start to the frame in which the main
//   window is complete: the window shown (the page's data-state "running"),
//   every face it uses loaded, every picture decoded, then the next
//   animation frame (the one-label page: its label's face loaded, the same
//   way);
// - the bytes the server sent (status line, headers and body, as
//   tools/serve_site.py --log counts them) for the page's own requests until
//   the window is complete and the page's network is idle (no request for
//   500 ms); and, counted apart, what the service worker fetches for its
//   cache once the window is complete (it is registered only then), until
//   it is active;
// - the time the page spends making the code page table at start-up.
//
// A benchmark: it prints figures and asserts nothing.
//
//   BUILD_ONLY=1 scripts/web-tests.sh && npm ci
//   node bench/web/cold_load.mjs [RUNS]        (default 10)
import { fromWorker, h, logical, median, networks, screens, serveCopy, thousands } from './lib.mjs';

const runs = Number(process.argv[2] || 10);

// In each page, from its start: resolves window.complete with the time of
// the frame in which the window is complete.
function watchCompletion() {
  if (window !== window.top) return;
  let done;
  window.complete = new Promise((resolve) => { done = resolve; });
  let started = false;
  const finish = async () => {
    started = true;
    void document.body.offsetWidth;  // the faces the page draws in start loading
    await document.fonts.ready;
    await Promise.all([...document.images].map((i) => i.decode().catch(() => {})));
    requestAnimationFrame(() => done(performance.now()));
  };
  new MutationObserver(() => {
    if (!started && document.documentElement?.dataset.state === 'running') finish();
  }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-state'] });
}

const server = await serveCopy();
const browser = await h.launch();

async function load(file, screen, network) {
  const context = await browser.newContext(screen.options);
  await context.addInitScript(watchCompletion);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (network.conditions) await cdp.send('Network.emulateNetworkConditions', network.conditions);
  const from = await server.settled();
  await page.goto(server.url + file, { waitUntil: 'commit' });
  const ms = await page.evaluate(() => window.complete);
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
  return { ms, table, sent, worker, files, requests: entries.filter((e) => !fromWorker(e)).length };
}

for (const screen of screens) {
  for (const network of networks) {
    const game = [], ref = [];
    for (let i = 0; i < runs; ++i) {
      game.push(await load('', screen, network));
      ref.push(await load('reference.html', screen, network));
    }
    const g = median(game.map((r) => r.ms)), r = median(ref.map((x) => x.ms));
    console.log(`${screen.name}, ${network.name}: the main window complete in ${g.toFixed(0)} ms, ` +
                `the one-label page in ${r.toFixed(0)} ms: ${(g / r).toFixed(2)}x (medians of ${runs})`);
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
