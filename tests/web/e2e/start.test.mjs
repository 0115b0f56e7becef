// The start window in the site's HTML, on screen before the program runs:
// the same window the program draws (its markup, and its pixels at DPR 1
// and 3), drawn with no script at all, taken over by the program without a
// visible change or a second load, and nothing the player does on it
// before the program runs lost.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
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

const screens = [
  { name: '800x600 at DPR 1', options: { viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 } },
  { name: '800x600 at DPR 3', options: { viewport: { width: 800, height: 600 }, deviceScaleFactor: 3 } },
  { name: 'a phone, 390x844 at DPR 3', touch: true,
    options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: 'a phone, 360x800 at DPR 3', touch: true,
    options: { viewport: { width: 360, height: 800 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
];

// A context of its own: nothing cached.
async function newContext(screen, more = {}) {
  const context = await browser.newContext({ ...screen.options, ...more });
  await h.keepOffline(context, server.url);
  return context;
}

// The page window's markup in a form that compares what it means: each
// element with its attributes and its inline style's declarations sorted.
function markupOf(page) {
  return page.evaluate(() => {
    const canonical = (n) => {
      if (n.nodeType === Node.TEXT_NODE) return JSON.stringify(n.data);
      const attributes = [...n.attributes].filter((a) => a.name !== 'style')
        .map((a) => `${a.name}=${JSON.stringify(a.value)}`).sort();
      const style = [...n.style].sort().map((p) => `${p}: ${n.style.getPropertyValue(p)}`);
      return `<${n.localName} ${attributes.join(' ')} style="${style.join('; ')}">\n` +
        [...n.childNodes].map(canonical).join('') + `</${n.localName}>\n`;
    };
    return canonical(document.querySelector('#page > .window.page'));
  });
}

// The site's page with its start window taken out: the program makes and
// draws the window itself.
async function withoutStartWindow(context) {
  const html = readFileSync(path.join(h.site, 'index.html'), 'utf8')
    .replace(/<main id="page">.*<\/main>/s, '<main id="page"></main>');
  assert.ok(!html.includes('class="window'), 'the start window taken out');
  await context.route((u) => u.href === server.url, (route) => route.fulfill({
    status: 200, contentType: 'text/html; charset=utf-8', body: html,
  }));
}

let shots = null;
// Compares two screenshots pixel by pixel; keeps them for a look where they
// differ.
async function samePixels(a, b, what) {
  const differing = await h.differingPixels(browser, a, b);
  if (differing !== 0) {
    shots ??= mkdtempSync(path.join(tmpdir(), 'dorvessa-start-'));
    const name = what.replace(/[^\w]+/g, '-');
    writeFileSync(path.join(shots, `${name}-a.png`), a);
    writeFileSync(path.join(shots, `${name}-b.png`), b);
  }
  assert.equal(differing, 0, `${what}: ${differing} pixels differ (both in ${shots})`);
}

for (const screen of screens) {
  describe(screen.name, () => {
    test('the start window is the window the program draws, and the program takes it over unchanged', async () => {
      // The site as it is, the program held back: the start window alone.
      const context = await newContext(screen);
      const release = await h.holdProgram(context);
      const page = await context.newPage();
      const problems = h.watch(page);
      const requests = [];
      page.on('request', (r) => requests.push(new URL(r.url()).pathname));
      await page.goto(server.url);
      await h.windowComplete(page);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.state), 'loading');
      const start = { shot: await page.screenshot(), markup: await markupOf(page) };
      // What a screen reader reads is there before the program runs.
      assert.equal(await page.getByRole('button', { name: '摇骰子' }).count(), 1);
      assert.equal(await page.getByRole('checkbox', { name: '家务骰子' }).count(), 1);

      // The program runs and takes the window over: the same elements.
      await page.evaluate(() => { window.startElements = [...document.querySelectorAll('#page *')]; });
      release();
      await h.running(page);
      await h.settled(page);
      await h.windowComplete(page);
      const taken = { shot: await page.screenshot(), markup: await markupOf(page) };
      assert.ok(await page.evaluate(() => {
        const now = [...document.querySelectorAll('#page *')];
        return now.length === startElements.length && now.every((e, i) => e === startElements[i]);
      }), 'the start window\'s own elements, none made anew');
      assert.equal(taken.markup, start.markup, 'the same markup after the take-over');
      await samePixels(start.shot, taken.shot, `${screen.name} before and after the take-over`);
      const twice = requests.filter((p, i) => requests.indexOf(p) !== i);
      assert.deepEqual(twice, [], 'nothing loaded twice');
      h.noProblems(problems);
      await context.close();

      // The page without its start window: the program draws it.
      const drawn = await newContext(screen);
      await withoutStartWindow(drawn);
      const fresh = await drawn.newPage();
      const freshProblems = h.watch(fresh);
      await fresh.goto(server.url);
      await h.running(fresh);
      await h.settled(fresh);
      await h.windowComplete(fresh);
      assert.equal(await markupOf(fresh), start.markup, 'the start window as built is the program\'s');
      await samePixels(start.shot, await fresh.screenshot(), `${screen.name} as built and as the program draws it`);
      h.noProblems(freshProblems);
      await drawn.close();
    });
  });
}

test('the start window is drawn with no script at all', async () => {
  const screen = screens[0];
  const context = await newContext(screen);
  const page = await context.newPage();
  await page.goto(server.url);
  await h.windowComplete(page);
  const withScripts = await page.screenshot();
  await context.close();

  const bare = await newContext(screen, { javaScriptEnabled: false });
  const still = await bare.newPage();
  await still.goto(server.url);
  await h.windowComplete(still);
  await samePixels(withScripts, await still.screenshot(), 'the start window without scripts');
  await bare.close();
});

describe('what the player does before the program runs is kept', () => {
  const desktop = screens[0];
  const phone = screens[2];
  const marker = (page) => h.centreOf(page, '透明家务骰子');
  const rollButton = (page) => h.centreOf(page, '透明按钮');
  const chosenChores = async (page) => {
    await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
    await h.rolled(page, h.kinds[1]);
  };
  const cases = [
    { name: 'taps on 家务骰子, then on 摇骰子', screen: phone, queued: 4,
      act: async (page) => {
        for (const at of [await marker(page), await rollButton(page)]) await page.touchscreen.tap(at.x, at.y);
      },
      outcome: chosenChores },
    { name: 'clicks on 家务骰子, then on 摇骰子', screen: desktop, queued: 4,
      act: async (page) => {
        for (const at of [await marker(page), await rollButton(page)]) await page.mouse.click(at.x, at.y);
      },
      outcome: chosenChores },
    { name: 'the keys 2, then Space', screen: desktop, queued: 4,
      act: async (page) => {
        await page.keyboard.press('2');
        await page.keyboard.press(' ');
      },
      outcome: chosenChores },
    { name: 'Esc', screen: desktop, queued: 2,
      act: (page) => page.keyboard.press('Escape'),
      outcome: (page) => page.waitForSelector('html[data-state=ended]') },
    { name: '菜单 > 关于', screen: desktop, queued: 1,
      act: (page) => h.chooseMenu(page, '菜单', '关于'),
      outcome: (page) => page.getByRole('alertdialog', { name: '注意' }).waitFor() },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const context = await newContext(c.screen);
      const release = await h.holdProgram(context);
      const page = await context.newPage();
      const problems = h.watch(page);
      await page.goto(server.url);
      await h.windowComplete(page);
      await c.act(page);
      // Queued, and nothing pretends to have happened.
      assert.equal(await page.evaluate(() => Page.queued()), c.queued);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.state), 'loading');
      assert.deepEqual(await h.checkedKinds(page), []);
      assert.deepEqual(await h.shownResults(page), { '透明显示1': '', '透明显示2': '' });
      assert.equal(await h.rollFontSize(page), '24px');
      assert.equal(await page.locator('dialog').count(), 0);
      release();
      await c.outcome(page);
      h.noProblems(problems);
      await context.close();
    });
  }
});
