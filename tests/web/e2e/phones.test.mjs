// The game on phones: portrait at 360x800 and 390x844, landscape at
// 844x390, at a device pixel ratio of 3 with a touch screen. The window
// with its menu bar fits the screen without scrolling (filling the width in
// portrait), stays sharp (the photograph made for 3x), taps land where the
// player sees the controls, and every control that takes a press offers a
// target of at least 24 CSS pixels wherever the window has room for it,
// without anything drawn moving.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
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

// The page's own elements that take a press: menus, buttons.
const pressables = '[role=menuitem], button';

async function targetsBelow(page, least) {
  return page.evaluate(([selector, least]) => [...document.querySelectorAll(selector)]
    .filter((e) => e.getClientRects().length && !e.closest('[hidden]'))
    .map((e) => ({ name: e.getAttribute('aria-label') || e.textContent, r: e.getBoundingClientRect() }))
    .filter(({ r }) => r.width < least || r.height < least)
    .map(({ name, r }) => `${name}: ${r.width.toFixed(1)}x${r.height.toFixed(1)}`), [pressables, least]);
}

// The controls of the windows shown whose press area, along the row and
// the column through the middle of the drawn box, spans less than `least`
// CSS pixels though the window has room for more. Where a press goes is the
// frame's rule: to the first shown control, in stacking order, whose own
// rectangle holds the point; else to the control whose tap target the
// browser's hit test finds there. A run the window allows no further ends
// at the client area's edge or where a press goes to another control.
async function pressRunsBelow(page, least) {
  return page.evaluate((least) => {
    const short = [];
    for (const client of document.querySelectorAll('.window .client')) {
      const box = client.getBoundingClientRect();
      const width = parseFloat(client.style.width), height = parseFloat(client.style.height);
      const s = box.width / width;
      const controls = [...client.querySelectorAll(':scope > .ctl')].filter((e) => !e.hidden).map((e) => {
        const v = (p) => parseFloat(e.style.getPropertyValue(p));
        return { e, index: Number(e.dataset.index), x: v('--x'), y: v('--y'), w: v('--cw'), h: v('--ch') };
      }).sort((a, b) => a.index - b.index);
      const holds = (c, x, y) => x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
      const inside = (x, y) => x >= 0 && y >= 0 && x < width && y < height;
      const pressed = (x, y) => {
        if (!inside(x, y)) return null;
        const own = controls.find((c) => holds(c, x, y));
        if (own) return own.e;
        const hit = document.elementFromPoint(box.left + (x + 0.5) * s, box.top + (y + 0.5) * s);
        return hit && hit.closest('.ctl');
      };
      const blocked = (c, x, y) => !inside(x, y) || ![null, c.e].includes(pressed(x, y));
      for (const c of controls.filter((c) => c.e.classList.contains('pressable'))) {
        const mid = { x: c.x + (c.w >> 1), y: c.y + (c.h >> 1) };
        for (const [dx, dy, way] of [[1, 0, 'wide'], [0, 1, 'tall']]) {
          let from = 0, to = 0;
          while (pressed(mid.x - (from + 1) * dx, mid.y - (from + 1) * dy) === c.e) ++from;
          while (pressed(mid.x + (to + 1) * dx, mid.y + (to + 1) * dy) === c.e) ++to;
          const span = (from + to + 1) * s;
          const walled = blocked(c, mid.x - (from + 1) * dx, mid.y - (from + 1) * dy) &&
            blocked(c, mid.x + (to + 1) * dx, mid.y + (to + 1) * dy);
          if (span < least && !walled) short.push(`${c.e.dataset.name}: ${span.toFixed(1)} px ${way}`);
        }
      }
    }
    return short;
  }, least);
}

const phones = [
  { name: 'portrait 360x800', width: 360, height: 800, fillsWidth: true },
  { name: 'portrait 390x844', width: 390, height: 844, fillsWidth: true },
  { name: 'landscape 844x390', width: 844, height: 390, fillsWidth: false },
];

for (const phone of phones) {
  describe(phone.name, () => {
    test('fits without scrolling, sharp, taps land, targets of 24 px', async () => {
      const { context, page, problems } = await h.openPage(browser, server.url, {
        viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
      });
      const fit = await page.evaluate(() => {
        const d = document.documentElement;
        return { scrollWidth: d.scrollWidth, scrollHeight: d.scrollHeight, width: d.clientWidth, height: d.clientHeight,
                 frame: document.querySelector('.window.page .frame').getBoundingClientRect().toJSON() };
      });
      assert.ok(fit.scrollWidth <= fit.width && fit.scrollHeight <= fit.height, JSON.stringify(fit));
      const f = fit.frame;
      assert.ok(f.left >= 0 && f.top >= 0 && f.right <= fit.width + 0.5 && f.bottom <= fit.height + 0.5,
                `inside the screen: ${JSON.stringify(f)}`);
      if (phone.fillsWidth) assert.ok(Math.abs(f.width - fit.width) < 0.5, `fills the width: ${f.width}`);
      else assert.ok(Math.abs(f.height - fit.height) < 0.5, `fills the height: ${f.height}`);
      // The window's proportions kept (one scale both ways).
      assert.ok(Math.abs(f.width / f.height - 371 / 324) < 0.01);
      assert.match(await h.mainWindow(page).locator('.background img').evaluate((i) => i.currentSrc), /background-3x\./);

      assert.deepEqual(await pressRunsBelow(page, 24), [], 'every control\'s target 24 CSS px where the window has room');
      assert.deepEqual(await targetsBelow(page, 24), [], 'every menu and button at least 24 CSS px');

      // Each kind by a tap at the middle of its drawn marker, then a roll.
      const markers = ['透明情趣骰子', '透明家务骰子', '透明就餐游玩骰子', '透明分歧吵架道歉骰子'];
      for (const [i, kind] of h.kinds.entries()) {
        const at = await h.centreOf(page, markers[i]);
        await page.touchscreen.tap(at.x, at.y);
        await h.marker(page, kind.caption).and(page.locator('[aria-checked=true]')).waitFor();
        const roll = await h.centreOf(page, '透明按钮');
        await page.touchscreen.tap(roll.x + (i % 2 ? 8 : -8), roll.y);
        await h.rolled(page, kind);
        await page.evaluate(() => document.querySelectorAll('[data-name^="透明显示"] .text')
          .forEach((e) => { e.textContent = ''; }));
      }
      // A tap in a marker's padding, beside its drawn box, chooses it too;
      // one on the caption beside it chooses nothing (the caption lies
      // there): with a third kind chosen, that kind stays.
      const box = await h.control(page, '透明家务骰子').locator('.face').boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y - 2);
      await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
      const quarrel = await h.centreOf(page, '透明分歧吵架道歉骰子');
      await page.touchscreen.tap(quarrel.x, quarrel.y);
      await h.marker(page, '分歧吵架道歉骰子').and(page.locator('[aria-checked=true]')).waitFor();
      const caption = await h.control(page, '透明标签1').locator('.face').boundingBox();
      await page.touchscreen.tap(caption.x + caption.width / 2, caption.y + caption.height / 2);
      await h.settled(page);
      assert.deepEqual(await h.checkedKinds(page), ['分歧吵架道歉骰子']);

      // The menu by taps, and the usage window fitting the screen too.
      await page.getByRole('menuitem', { name: '程序说明', exact: true }).tap();
      await page.getByRole('menuitem', { name: '使用说明', exact: true }).tap();
      const dialog = h.dialogNamed(page, '使用说明');
      await dialog.waitFor();
      const d = await dialog.boundingBox();
      assert.ok(d.x >= 0 && d.y >= 0 && d.x + d.width <= phone.width + 0.5 && d.y + d.height <= phone.height + 0.5,
                JSON.stringify(d));
      assert.deepEqual(await pressRunsBelow(page, 24), [], 'in the dialog too');
      assert.deepEqual(await targetsBelow(page, 24), [], 'in the dialog too');
      await dialog.getByRole('button', { name: '关闭' }).tap();
      await dialog.waitFor({ state: 'detached' });
      h.noProblems(problems);
      await context.close();
    });
  });
}
