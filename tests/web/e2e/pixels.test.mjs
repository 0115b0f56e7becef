// The labels' texts on whole device pixels. At device pixel ratios of 1,
// 1.25, 1.5, 2 and 3, with the window centred on a half CSS pixel, and on a
// phone that scales the window, every shown label's and link's text starts
// on a whole device pixel (its line box's left and top edges), less than a
// device pixel from where the browser put it; the markers' strokes each lie
// in one column or row of device pixels at 1; the ■ of the chosen kind is
// solid; and no caption loses its colour. At 1 and 1.5, the markers hold
// the caption's red (at 1 drawn from the Song face's strike, as on the
// desktops) beside every other caption's colour.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import * as h from './harness.mjs';

const shared = h.siteAndBrowser();

// ---- Screenshots as pixels ----

// A PNG as chromium writes screenshots (8 bits, RGB or RGBA, not
// interlaced): {width, height, rgb(x, y)}.
function decodePng(png) {
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  assert.equal(png[24], 8, 'bit depth');
  const channels = { 2: 3, 6: 4 }[png[25]];
  assert.ok(channels && png[28] === 0, `colour type ${png[25]}, interlace ${png[28]}`);
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[y * stride + i - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? out[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + i] = (line[i] + predicted) & 0xff;
    }
  }
  return { width, height, rgb: (x, y) => [0, 1, 2].map((k) => out[y * stride + x * channels + k]) };
}

async function shot(page) {
  // The next frame drawn first: what the page last changed is in it.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return decodePng(await page.screenshot());
}

// ---- The labels ----

// Every shown label and link of every window: its name, text, colour, its
// drawn box and its text's box in device pixels.
function texts(page) {
  return page.evaluate(() => [...document.querySelectorAll('.ctl .text')]
    .filter((t) => t.getClientRects().length && t.textContent)
    .map((t) => {
      const ratio = devicePixelRatio;
      const box = (r) => [r.left * ratio, r.top * ratio, r.right * ratio, r.bottom * ratio];
      const face = t.closest('.face');
      return { name: t.closest('.ctl').dataset.name, text: t.textContent,
               colour: getComputedStyle(face).color.match(/\d+/g).map(Number),
               shadow: getComputedStyle(face).textShadow !== 'none',
               face: box(face.getBoundingClientRect()), text_: box(t.getBoundingClientRect()) };
    }));
}

const off = (v) => Math.abs(v - Math.round(v));
const placed = (t) => off(t.text_[0]) < 0.05 && off(t.text_[1]) < 0.05;

// Waits until every shown text starts on whole device pixels; at the
// ceiling the caller's checks say which does not.
async function snapped(page) {
  await page.evaluate(() => document.fonts.ready);
  await page.waitForFunction(() => [...document.querySelectorAll('.ctl .text')]
    .filter((t) => t.getClientRects().length && t.textContent)
    .every((t) => {
      const r = t.getBoundingClientRect();
      const off = (v) => Math.abs(v * devicePixelRatio - Math.round(v * devicePixelRatio));
      return off(r.left) < 0.05 && off(r.top) < 0.05;
    })).catch((e) => {
    if (e.name !== 'TimeoutError') throw e;
  });
}

// The texts where the browser puts them, and back where the frame puts them.
async function unsnap(page) {
  await page.addStyleTag({ content: '.ctl .text { --sx: 0px !important; --sy: 0px !important; }' });
}
async function resnap(page) {
  await page.evaluate(() => document.querySelectorAll('style').forEach((s) => {
    if (s.textContent.includes('--sx: 0px !important')) s.remove();
  }));
  await snapped(page);
}

// The pixels of a label's drawn box in the caption's own colour.
function pure(image, t) {
  let n = 0;
  const [x0, y0, x1, y1] = t.face.map(Math.round);
  for (let y = Math.max(0, y0); y < Math.min(image.height, y1); ++y) {
    for (let x = Math.max(0, x0); x < Math.min(image.width, x1); ++x) {
      const p = image.rgb(x, y);
      if (p.every((v, k) => Math.abs(v - t.colour[k]) < (t.colour[k] === 255 ? 56 : 80))) ++n;
    }
  }
  return n;
}

// No caption loses its colour on whole device pixels: each keeps nearly as
// many pixels of it as where the browser put it. (Which of the two has more
// depends on where each glyph's strokes lie within its em: a few per cent
// either way.)
async function noColourLost(page) {
  const shown = await texts(page);
  const before = await shot(page);
  await unsnap(page);
  const moved = await texts(page);
  const browsers = await shot(page);
  await resnap(page);
  for (const t of shown) {
    const at = moved.find((m) => m.name === t.name);
    assert.ok(Math.abs(at.text_[0] - t.text_[0]) < 1 && Math.abs(at.text_[1] - t.text_[1]) < 1,
              `${t.name} moved by less than a device pixel: ${at.text_} -> ${t.text_}`);
    const ours = pure(before, t), theirs = pure(browsers, at);
    assert.ok(ours >= theirs * 0.85 - 2, `${t.name} (${t.text}): ${ours} pixels of its colour, ` +
              `${theirs} where the browser put it`);
  }
}

// The ink of a marker's text: how much darker its drawn box is with the
// text than without, by column and by row of device pixels.
async function markerInk(page, name) {
  const t = (await texts(page)).find((x) => x.name === name);
  const withText = await shot(page);
  await page.addStyleTag({ content: `[data-name="${name}"] .text { visibility: hidden; }` });
  const without = await shot(page);
  await page.evaluate((n) => document.querySelectorAll('style').forEach((s) => {
    if (s.textContent.includes(`[data-name="${n}"] .text { visibility: hidden`)) s.remove();
  }), name);
  const [x0, y0, x1, y1] = t.face.map(Math.round);
  const columns = new Array(x1 - x0).fill(0), rows = new Array(y1 - y0).fill(0);
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const ink = Math.max(0, without.rgb(x, y)[1] - withText.rgb(x, y)[1]); // green taken by the red
      columns[x - x0] += ink;
      rows[y - y0] += ink;
    }
  }
  return { columns, rows };
}

// The two strongest lines of a profile (the square's two sides) and what
// lies beside each: a stroke on whole device pixels leaves its neighbours
// almost bare; one between two shares its ink with one of them.
function sides(profile) {
  const order = profile.map((v, i) => [v, i]).sort((a, b) => b[0] - a[0]);
  const first = order[0][1];
  const second = order.find(([, i]) => Math.abs(i - first) > 2)[1];
  return [first, second].map((i) => ({ at: i, ink: profile[i],
                                       beside: Math.max(profile[i - 1] || 0, profile[i + 1] || 0) }));
}

const markers = ['透明情趣骰子', '透明家务骰子', '透明就餐游玩骰子', '透明分歧吵架道歉骰子'];

async function chooseAndRoll(page) {
  await page.keyboard.press('1');
  await h.marker(page, '情趣骰子').and(page.locator('[aria-checked=true]')).waitFor();
  await h.roll(page).click();
  await h.rolled(page, h.kinds[0]);
}

describe('on a desktop screen, the window centred on a half pixel', () => {
  for (const dpr of [1, 1.25, 1.5, 2, 3]) {
    test(`at a device pixel ratio of ${dpr}`, async () => {
      const { context, page, problems } = await h.openPage(shared.browser, shared.server.url,
        { viewport: { width: 1366, height: 768 }, deviceScaleFactor: dpr });
      await chooseAndRoll(page);
      await snapped(page);
      const shown = await texts(page);
      assert.ok(shown.length >= 12, `${shown.length} texts shown`);
      assert.deepEqual(shown.filter((t) => !placed(t)).map((t) => `${t.name}: ${t.text_}`), []);
      await noColourLost(page);

      if (dpr <= 1.5) {
        // The chosen kind's ■: its middle all red.
        const t = (await texts(page)).find((x) => x.name === markers[0]);
        assert.equal(t.text, '■');
        const core = Math.floor(8 * dpr) ** 2;
        assert.ok(pure(await shot(page), t) >= core, `■ solid: ${pure(await shot(page), t)} red pixels, ${core} wanted`);
      }
      if (dpr === 1) {
        // Each □'s four strokes: each side's ink in one column or row.
        for (const name of markers.slice(1)) {
          const ink = await markerInk(page, name);
          for (const side of [...sides(ink.columns), ...sides(ink.rows)]) {
            assert.ok(side.beside < side.ink / 4, `${name}: a stroke spread over two device pixels ` +
                      `(${side.ink} at ${side.at}, ${side.beside} beside it)`);
          }
        }
      }

      // A modal window's texts too (its link).
      await h.chooseMenu(page, '程序说明', '使用说明');
      await page.getByRole('dialog').waitFor();
      await snapped(page);
      const inDialog = (await texts(page)).filter((t) => !shown.some((s) => s.name === t.name));
      assert.ok(inDialog.length >= 1, 'the window\'s texts are shown');
      assert.deepEqual(inDialog.filter((t) => !placed(t)).map((t) => `${t.name}: ${t.text_}`), []);
      h.noProblems(problems);
      await context.close();
    });
  }
});

// ---- The captions' colour ----

// How each shown caption of the main window (but the roll button's, drawn
// with a shadow) holds its colour, in its stored box: against the same box
// with every text hidden, `ink` counts the pixels the text moves at least a
// tenth of the way from the background towards the caption's colour,
// `half` those it moves at least 0.4 of the way, `pure` at least 0.8 of it;
// `red` counts the pixels of pure red (R > 200, G < 80, B < 80).
async function colours(page) {
  const shown = (await texts(page)).filter((t) => !t.shadow);
  const withText = await shot(page);
  await page.addStyleTag({ content: '.ctl .text { visibility: hidden !important; }' });
  const without = await shot(page);
  await page.evaluate(() => document.querySelectorAll('style').forEach((s) => {
    if (s.textContent.includes('visibility: hidden !important')) s.remove();
  }));
  const measured = {};
  for (const t of shown) {
    const m = { text: t.text, ink: 0, half: 0, pure: 0, red: 0 };
    const [x0, y0, x1, y1] = t.face.map(Math.round);
    for (let y = y0; y < y1; ++y) {
      for (let x = x0; x < x1; ++x) {
        const p = withText.rgb(x, y), b = without.rgb(x, y);
        const towards = t.colour.map((c, k) => c - b[k]);
        const length = towards.reduce((sum, v) => sum + v * v, 0);
        const moved = length ? towards.reduce((sum, v, k) => sum + v * (p[k] - b[k]), 0) / length : 0;
        if (moved >= 0.1) ++m.ink;
        if (moved >= 0.4) ++m.half;
        if (moved >= 0.8) ++m.pure;
        if (p[0] > 200 && p[1] < 80 && p[2] < 80) ++m.red;
      }
    }
    measured[t.name] = m;
  }
  return measured;
}

// At 1 device pixel to the CSS pixel the markers are drawn from the Song
// face's strike of 14 pixels, as the desktops draw them: each □ a square of
// 44 pixels of pure red, the chosen kind's ■ a solid block of 12 x 12. At
// 1.5 the face has no strike (21 pixels): each □'s strokes, a third of an
// em's 21st wide, lie each in one line of device pixels, at half strength
// or more. The other captions keep their colour at both: the least share
// of ink drawn in the caption's own colour measured is 0.11 at 1 (the
// link 点击进入52dozo, whose thin Latin strokes are mostly edge) and 0.18 at
// 1.5, against 0.27 to 0.42 and 0.41 to 0.49 for the others.
const colourFloors = [
  { dpr: 1, square: { red: 40 }, block: 140, others: 0.07 },
  { dpr: 1.5, square: { half: 0.85 }, block: 12 ** 2, others: 0.12 },
];

describe('the markers hold their red, and every caption its colour', () => {
  for (const floor of colourFloors) {
    test(`at a device pixel ratio of ${floor.dpr}`, async () => {
      const { context, page, problems } = await h.openPage(shared.browser, shared.server.url,
        { viewport: { width: 1366, height: 768 }, deviceScaleFactor: floor.dpr });
      await chooseAndRoll(page);
      await snapped(page);
      const measured = await colours(page);
      const figures = (name) => `${name} (${measured[name].text}): ${JSON.stringify(measured[name])}`;
      assert.equal(measured[markers[0]].text, '■');
      assert.ok(measured[markers[0]].red >= floor.block, `the chosen kind's ■ solid: ${figures(markers[0])}`);
      for (const name of markers.slice(1)) {
        const m = measured[name];
        assert.equal(m.text, '□');
        if (floor.square.red) assert.ok(m.red >= floor.square.red, `□ in pure red: ${figures(name)}`);
        if (floor.square.half) {
          assert.ok(m.half >= m.ink * floor.square.half, `□ at half strength or more: ${figures(name)}`);
        }
      }
      const others = Object.keys(measured).filter((name) => !markers.includes(name));
      assert.ok(others.length >= 8, `${others.length} other captions measured`);
      for (const name of others) {
        const m = measured[name];
        assert.ok(m.pure >= m.ink * floor.others, `a caption in its own colour: ${figures(name)}`);
      }
      h.noProblems(problems);
      await context.close();
    });
  }
});

test('on a phone, the window scaled to its width', async () => {
  const { context, page, problems } = await h.openPage(shared.browser, shared.server.url, {
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  assert.notEqual(await page.evaluate(() => {
    const client = document.querySelector('.window.page .client');
    return client.getBoundingClientRect().width / parseFloat(client.style.width);
  }), 1);
  await chooseAndRoll(page);
  await snapped(page);
  const shown = await texts(page);
  assert.deepEqual(shown.filter((t) => !placed(t)).map((t) => `${t.name}: ${t.text_}`), []);
  await noColourLost(page);
  h.noProblems(problems);
  await context.close();
});
