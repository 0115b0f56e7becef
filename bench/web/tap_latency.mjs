// Prints how long a tap on 摇骰子 takes to show its result: from the tap's
// pointerdown event (its timeStamp) to the animation frame after the frame
// has handled the tap's release (Page.idle(): the result is in the page),
// in which the browser paints it. 家务骰子 is chosen, so each tap rolls
// and fills 透明显示3. On 390x844 DPR 3 by touch and on 1366x768 DPR 1 by
// mouse, TAPS taps each, in one page each; the median and the 95th
// percentile. A benchmark: it prints figures and asserts nothing.
//
//   BUILD_ONLY=1 scripts/web-tests.sh && npm ci
//   node bench/web/tap_latency.mjs [TAPS]        (default 100)
import { h, median, percentile, screens } from './lib.mjs';

const taps = Number(process.argv[2] || 100);
const server = await h.serve();
const browser = await h.launch();

// In the page, before each tap: resolves with the milliseconds from the
// next pointerdown to the frame that shows what its release did.
function armTap() {
  window.tapped = new Promise((resolve) => {
    let start = 0;
    document.addEventListener('pointerdown', (e) => { start = e.timeStamp; }, { once: true, capture: true });
    document.addEventListener('pointerup', () => {
      Page.idle().then(() => requestAnimationFrame(() => resolve(performance.now() - start)));
    }, { once: true, capture: true });
  });
}

for (const screen of screens) {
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
    // Taps a finger's width apart: two in one spot would be a double tap.
    const x = box.x + box.width / 2 + ((i % 3) - 1) * 8, y = box.y + box.height / 2;
    if (screen.options.hasTouch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
    times.push(await page.evaluate(() => window.tapped));
  }
  const shown = await h.shownResults(page);
  if (!shown['透明显示3']) throw new Error('the taps rolled nothing');
  console.log(`${screen.name}, ${screen.options.hasTouch ? 'tap' : 'click'} on 摇骰子 to the frame with the ` +
              `result: median ${median(times).toFixed(1)} ms, 95th percentile ${percentile(times, 95).toFixed(1)} ms, ` +
              `worst ${Math.max(...times).toFixed(1)} ms (${taps} taps)`);
  await context.close();
}
await browser.close();
await server.stop();
