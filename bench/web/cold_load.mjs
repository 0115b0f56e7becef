// Prints what a cold load of the browser game's site costs: the bytes sent
// (as chromium's network events count them, headers included) until the
// main window is complete (photograph decoded, faces loaded), at DPR 1 and
// 3, and the time to that state against a static page showing one Chinese
// label in the same WOFF2 face; then a tap on 摇骰子 to the next frame with
// the result. A benchmark: it asserts nothing.
//
//   BUILD_ONLY=1 scripts/web-tests.sh && npm ci
//   node bench/web/cold_load.mjs [RUNS]        (RUNS loads of each, default 7)
import { readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as h from '../../tests/web/e2e/harness.mjs';

const runs = Number(process.argv[2] || 7);
const song = readdirSync(h.site).find((f) => /^song-start\.[0-9a-f]{10}\.woff2$/.test(f));
const reference = path.join(h.site, 'reference.html');
writeFileSync(reference, `<!doctype html><html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>reference</title>
<link rel="preload" as="font" type="font/woff2" href="${song}" crossorigin>
<style>@font-face{font-family:"Dorvessa Song";src:url(${song}) format("woff2");font-display:block}
p{font:bold 24px "Dorvessa Song";color:red}</style></head><body><p>摇骰子</p>
<script>document.documentElement.dataset.state='running'</script></body></html>`);

const server = await h.serve();
const browser = await h.launch();
const median = (a) => [...a].sort((x, y) => x - y)[a.length >> 1];

// One cold load in a new context: the bytes and the time until the page
// shows everything it has.
async function load(file, options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const bytes = new Map();
  cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  await page.goto(server.url + file);
  await page.waitForSelector('html[data-state=running]');
  const ms = await page.evaluate(async () => {
    await Promise.all([document.fonts.ready, ...[...document.images].map((i) => i.decode())]);
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return performance.now();
  });
  const sent = [...bytes.values()].reduce((a, b) => a + b, 0);
  await context.close();
  return { ms, sent };
}

const screens = [
  { name: 'DPR 1, 800x600', options: { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 } },
  { name: 'DPR 3, 390x844 (a phone)', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                                  isMobile: true, hasTouch: true } },
];
for (const screen of screens) {
  const game = [], ref = [];
  for (let i = 0; i < runs; ++i) {
    game.push(await load('', screen.options));
    ref.push(await load('reference.html', screen.options));
  }
  const g = median(game.map((r) => r.ms)), r = median(ref.map((x) => x.ms));
  console.log(`${screen.name}: ${game[0].sent} bytes sent; the main window complete in ${g.toFixed(0)} ms, ` +
              `the one-label page in ${r.toFixed(0)} ms (${(g / r).toFixed(2)}x), medians of ${runs}`);
}

// A tap on the roll button to the frame that shows the result.
const context = await browser.newContext(screens[1].options);
const page = await context.newPage();
await page.goto(server.url);
await page.waitForSelector('html[data-state=running]');
await page.keyboard.press('2');
const taps = [];
for (let i = 0; i < runs * 3; ++i) {
  await page.evaluate(() => {
    window.tapped = new Promise((resolve) => {
      let start = 0;
      document.addEventListener('pointerdown', (e) => { start = e.timeStamp; }, { once: true, capture: true });
      const text = document.querySelector('[data-name="透明显示3"] .text');
      text.textContent = '';
      const seen = new MutationObserver(() => {
        if (!text.textContent) return;
        seen.disconnect();
        requestAnimationFrame(() => resolve(performance.now() - start));
      });
      seen.observe(text, { childList: true, characterData: true, subtree: true });
    });
  });
  const box = await page.locator('[data-name="透明按钮"] .face').boundingBox();
  // Taps a finger's width apart: two in one spot would be a double tap.
  await page.touchscreen.tap(box.x + box.width / 2 + ((i % 3) - 1) * 8, box.y + box.height / 2);
  taps.push(await page.evaluate(() => window.tapped));
}
console.log(`a tap on 摇骰子 to the frame with the result: median ${median(taps).toFixed(1)} ms, ` +
            `worst ${Math.max(...taps).toFixed(1)} ms of ${taps.length}`);
await context.close();
await browser.close();
await server.stop();
rmSync(reference);
