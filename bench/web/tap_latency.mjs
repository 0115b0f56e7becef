// Prints how long a tap on 摇骰子 takes to show its result: from the tap's
// pointerup event (its timeStamp: the release, which rolls) to the
// animation frame after the frame has handled it (Page.idle(): the result
// is in the page), in which the browser paints it; and the same from the
// pointerdown, which adds the time between the two events (a finger's
// dwell on a phone); and, of the first, the part from the pointerup's
// handler starting (chromium dispatches a finger's events to the page some
// milliseconds after their timeStamp; a mouse's at once) to the frame's
// having shown the result; against the same taps on a static page's one
// button whose pointerup handler writes a new text into it. 家务骰子 is
// chosen, so
// each tap rolls and fills 透明显示3. On 390x844 DPR 3 by touch and on
// 1366x768 DPR 1 by mouse, TAPS taps each, in one page each; the median and
// the 95th percentile. A benchmark: it prints figures and asserts nothing.
//
//   BUILD_ONLY=1 scripts/web-tests.sh && npm ci
//   node bench/web/tap_latency.mjs [TAPS]        (default 100)
import { h, median, percentile, screens } from './lib.mjs';

const taps = Number(process.argv[2] || 100);
const server = await h.serve();
const browser = await h.launch();

// In the page, before each tap: resolves with the milliseconds from the
// next pointerdown and from the next pointerup to the frame that shows what
// the release did, and from the pointerup's handler to the result.
function armTap() {
  window.tapped = new Promise((resolve) => {
    let down = 0;
    document.addEventListener('pointerdown', (e) => { down = e.timeStamp; }, { once: true, capture: true });
    document.addEventListener('pointerup', (e) => {
      const up = e.timeStamp, dispatched = performance.now();
      Page.idle().then(() => {
        const handled = performance.now() - dispatched;
        requestAnimationFrame(() => {
          const now = performance.now();
          resolve({ up: now - up, down: now - down, handled });
        });
      });
    }, { once: true, capture: true });
  });
}

// The static page: one button; its text changes on each release.
const BUTTON = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<button style="position:absolute;left:40px;top:40px;width:160px;height:60px;touch-action:manipulation">0</button>
<script>
const b = document.querySelector('button');
b.addEventListener('pointerup', () => { b.textContent = String(Number(b.textContent) + 1); });
window.arm = () => {
  window.tapped = new Promise((resolve) => {
    document.addEventListener('pointerup', (e) => {
      const up = e.timeStamp;
      requestAnimationFrame(() => resolve(performance.now() - up));
    }, { once: true, capture: true });
  });
};
</script>`;

const figures = (a) => `median ${median(a).toFixed(1)} ms, 95th percentile ${percentile(a, 95).toFixed(1)} ms, ` +
                       `worst ${Math.max(...a).toFixed(1)} ms`;

async function tap(page, screen, i, box) {
  // Taps a finger's width apart: two in one spot would be a double tap.
  const x = box.x + box.width / 2 + ((i % 3) - 1) * 8, y = box.y + box.height / 2;
  if (screen.options.hasTouch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

for (const screen of screens) {
  const reference = await browser.newContext(screen.options);
  const button = await reference.newPage();
  await button.setContent(BUTTON);
  const buttonBox = await button.locator('button').boundingBox();
  const plain = [];
  for (let i = 0; i < taps; ++i) {
    await button.evaluate(() => window.arm());
    await tap(button, screen, i, buttonBox);
    plain.push(await button.evaluate(() => window.tapped));
  }
  await reference.close();

  const context = await browser.newContext(screen.options);
  await h.keepOffline(context, server.url);
  const page = await context.newPage();
  await page.goto(server.url);
  await h.running(page);
  await page.keyboard.press('2');
  await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
  const box = await h.control(page, '透明按钮').locator('.face').boundingBox();
  const times = [];
  for (let i = 0; i < taps; ++i) {
    await page.evaluate(armTap);
    await tap(page, screen, i, box);
    times.push(await page.evaluate(() => window.tapped));
  }
  const shown = await h.shownResults(page);
  if (!shown['透明显示3']) throw new Error('the taps rolled nothing');
  console.log(`${screen.name}, ${taps} ${screen.options.hasTouch ? 'taps' : 'clicks'} on 摇骰子 to the frame with ` +
              `the result: from the release ${figures(times.map((t) => t.up))}; ` +
              `from the press ${figures(times.map((t) => t.down))}; the page's handling of the release ` +
              `to the result in the page ${figures(times.map((t) => t.handled))}`);
  console.log(`  the static page's button, from the release to the frame: ${figures(plain)}`);
  await context.close();
}
await browser.close();
await server.stop();
