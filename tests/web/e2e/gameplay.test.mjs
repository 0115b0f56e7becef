// The game in a browser as a player plays it: the start, the no-kind box,
// every kind by click, by tap and by keys, the roll button held and let go,
// the information windows (modal, their texts exact), the About box, the
// links (the browser's opening allowed and refused), and every way to quit,
// then starting again.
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

describe('the start', () => {
  for (const dpr of [1, 2, 3]) {
    test(`at a device pixel ratio of ${dpr}`, async () => {
      const { context, page, problems } = await h.openPage(browser, server.url, { deviceScaleFactor: dpr });
      // The document's title is the window's, three spaces and all.
      assert.equal(await page.locator('title').textContent(), 'Dorvessa   BY：Mibbet');
      // The window at its own size: the menu bar and Linux's client area.
      const frame = await h.mainWindow(page).locator('.frame').boundingBox();
      assert.deepEqual([frame.width, frame.height], [371, 324]);
      const client = await h.mainWindow(page).locator('.client').boundingBox();
      assert.deepEqual([client.width, client.height], [371, 304]);
      // The photograph made for this screen's pixels, drawn, stretched to
      // the client area.
      const photo = await h.mainWindow(page).locator('.background img').evaluate(async (img) => {
        await img.decode();
        return { src: img.currentSrc, w: img.naturalWidth, h: img.naturalHeight, box: [img.width, img.height] };
      });
      assert.match(photo.src, new RegExp(`background-${dpr}x\\.`));
      // (the natural size of an image chosen for a density is its size at it)
      assert.deepEqual([photo.w, photo.h, ...photo.box], [371, 304, 371, 304]);
      // The captions in the built-in faces.
      assert.deepEqual(await h.drawingFamilies(page, '[data-name="透明按钮"] .text'), ['Dorvessa Song']);
      assert.deepEqual(await h.drawingFamilies(page, '[data-name="透明标签5"] .text'), ['Dorvessa Sans']);
      // No kind chosen, the one-die result hidden, the roll button at 18 points.
      assert.deepEqual(await h.checkedKinds(page), []);
      assert.deepEqual(await h.shownResults(page), { '透明显示1': '', '透明显示2': '' });
      assert.equal(await h.rollFontSize(page), '24px');
      const shadow = await h.control(page, '透明按钮').locator('.face').evaluate((e) => getComputedStyle(e).textShadow);
      assert.equal(shadow, 'rgb(0, 0, 0) 2px 2px 0px');
      h.noProblems(problems);
      await context.close();
    });
  }
});

test('rolling before choosing a kind shows the no-kind box, and the window waits', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  const at = await h.centreOf(page, '透明按钮');
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  const box = page.getByRole('alertdialog', { name: '请选择' });
  await box.waitFor();
  assert.equal(await box.locator('.text').textContent(), '请选择骰子的种类');
  assert.equal(await h.rollFontSize(page), '16px', 'pressed: 12 points');
  // The release while the box is up raises nothing.
  await page.mouse.up();
  assert.ok(await h.mainWindow(page).evaluate((e) => e.closest('[inert]') === null), 'the page itself stays');
  // A press on the window meanwhile brings the box back and does nothing.
  await page.evaluate(() => document.activeElement.blur());
  const marker = await h.centreOf(page, '透明家务骰子');
  await page.mouse.click(marker.x, marker.y);
  await page.waitForFunction(() => document.activeElement?.classList.contains('ok'));
  await box.getByRole('button', { name: '确定' }).click();
  await box.waitFor({ state: 'detached' });
  assert.equal(await h.rollFontSize(page), '16px', 'still 12 points after the box');
  assert.deepEqual(await h.checkedKinds(page), []);
  assert.deepEqual(await h.shownResults(page), { '透明显示1': '', '透明显示2': '' });
  h.noProblems(problems);
  await context.close();
});

describe('every kind', () => {
  // Chooses a kind and rolls it, then checks the markers and results.
  async function playEach(page, choose, rollOnce) {
    for (const kind of h.kinds) {
      await choose(kind);
      await page.waitForFunction((c) => document.querySelector(`[role=checkbox][aria-label="${c}"]`)
        ?.getAttribute('aria-checked') === 'true', kind.caption);
      assert.deepEqual(await h.checkedKinds(page), [kind.caption]);
      for (let i = 0; i < 3; ++i) {
        await rollOnce();
        await h.rolled(page, kind);
      }
    }
  }

  test('by click', async () => {
    const { context, page, problems } = await h.openPage(browser, server.url);
    await playEach(page, (kind) => h.marker(page, kind.caption).click(), async () => {
      const at = await h.centreOf(page, '透明按钮');
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
      // Held: 12 points, the results emptied then drawn.
      await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-name="透明按钮"] .face')).fontSize === '16px');
      await page.mouse.up();
      await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-name="透明按钮"] .face')).fontSize === '19px');
    });
    h.noProblems(problems);
    await context.close();
  });

  test('by tap', async () => {
    const { context, page, problems } = await h.openPage(browser, server.url,
      { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    // Taps in a row a finger's width apart: two in the same spot would be a
    // double tap, which is one press.
    let shift = 0;
    const tap = async (name) => {
      const at = await h.centreOf(page, name);
      shift = (shift + 1) % 3;
      await page.touchscreen.tap(at.x + (shift - 1) * 6, at.y);
    };
    const markers = { '情趣骰子': '透明情趣骰子', '家务骰子': '透明家务骰子', '就餐游玩骰子': '透明就餐游玩骰子',
                      '分歧吵架道歉骰子': '透明分歧吵架道歉骰子' };
    await playEach(page, (kind) => tap(markers[kind.caption]), async () => {
      await page.evaluate(() => document.querySelectorAll('[data-name^="透明显示"] .text')
        .forEach((e) => { e.textContent = ''; }));
      await tap('透明按钮');
    });
    h.noProblems(problems);
    await context.close();
  });

  test('by keys', async () => {
    const { context, page, problems } = await h.openPage(browser, server.url);
    await playEach(page, (kind) => page.keyboard.press(kind.key), async () => {
      await page.evaluate(() => document.querySelectorAll('[data-name^="透明显示"] .text')
        .forEach((e) => { e.textContent = ''; }));
      await page.keyboard.down(' ');
      await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-name="透明按钮"] .face')).fontSize === '16px');
      await page.keyboard.up(' ');
      await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-name="透明按钮"] .face')).fontSize === '19px');
    });
    h.noProblems(problems);
    await context.close();
  });
});

test('a double click on the roll button rolls once', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  await page.keyboard.press('2');
  await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
  // Counted by the page's announcements: one roll, one result read out.
  await page.evaluate(() => {
    window.rolls = 0;
    new MutationObserver(() => { window.rolls += 1; })
      .observe(document.getElementById('news'), { childList: true, characterData: true, subtree: true });
  });
  await h.roll(page).dblclick();
  await h.rolled(page, h.kinds[1]);
  await page.keyboard.press('4');
  await h.marker(page, '分歧吵架道歉骰子').and(page.locator('[aria-checked=true]')).waitFor();
  assert.equal(await page.evaluate(() => window.rolls), 1);
  h.noProblems(problems);
  await context.close();
});

describe('the information windows', () => {
  const windows = [
    { item: '使用说明', file: 'usage.txt', size: [454, 381] },
    { item: '更新说明', file: 'notes.txt', size: [462, 411] },
  ];
  for (const w of windows) {
    test(`${w.item}: modal, its text exact, closed by its button and by Esc`, async () => {
      const { context, page, problems } = await h.openPage(browser, server.url);
      for (const close of ['button', 'Escape']) {
        const before = await h.checkedKinds(page);
        await h.chooseMenu(page, '程序说明', w.item);
        const dialog = h.dialogNamed(page, w.item);
        await dialog.waitFor();
        const text = dialog.getByRole('textbox');
        assert.equal(await text.inputValue(), h.storedText(w.file));
        const box = await text.evaluate((e) => [e.offsetWidth, e.offsetHeight]);
        assert.deepEqual(box, w.size, 'the created handler fitted the text box to the window');
        // The main window takes nothing meanwhile: not a press, not a key.
        assert.equal(await h.mainWindow(page).evaluate((e) => e.inert), true);
        const marker = await h.centreOf(page, before.length ? '透明情趣骰子' : '透明家务骰子');
        await page.mouse.click(marker.x, marker.y);
        await page.keyboard.press(before.length ? '1' : '2');
        await h.settled(page);
        assert.deepEqual(await h.checkedKinds(page), before);
        // Typing goes into the text box.
        await text.focus();
        await page.keyboard.type('12 ');
        assert.notEqual(await text.inputValue(), h.storedText(w.file));
        if (close === 'button') await dialog.getByRole('button', { name: '关闭' }).click();
        else await page.keyboard.press('Escape');
        await dialog.waitFor({ state: 'detached' });
        assert.equal(await h.mainWindow(page).evaluate((e) => e.inert), false);
        const next = before.length ? h.kinds[0] : h.kinds[1];
        await page.keyboard.press(next.key);
        await h.marker(page, next.caption).and(page.locator('[aria-checked=true]')).waitFor();
      }
      h.noProblems(problems);
      await context.close();
    });
  }
});

test('the About box', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  await h.chooseMenu(page, '菜单', '关于');
  const box = page.getByRole('alertdialog', { name: '注意' });
  await box.waitFor();
  assert.equal(await box.locator('.text').textContent(),
    '本软件由Mibbet所写,仅供娱乐。\n\n 因使用本软件造成一切后果，作者不负任何责任！\n\n' +
    '如有问题请联系：mibbet@example.com，\n\n或登陆 http://mibbet.example.com  提交留言  ');
  assert.equal(await h.mainWindow(page).evaluate((e) => e.closest('.window').inert), false);
  await page.keyboard.press('1');
  await h.settled(page);
  assert.deepEqual(await h.checkedKinds(page), [], 'the box takes the keys');
  await page.keyboard.press('Enter');
  await box.waitFor({ state: 'detached' });
  h.noProblems(problems);
  await context.close();
});

describe('links', () => {
  const colour = (page) => page.locator('.window:not(.page) .link .face')
    .evaluate((e) => getComputedStyle(e).color);

  test('the link labels open the blog and the forum in new tabs', async () => {
    const { context, page, problems } = await h.openPage(browser, server.url);
    for (const [name, address] of [['点击进入Mibbet博客', 'http://mibbet.example.com/'],
                                   ['点击进入52dozo', 'http://52dozo.example.com/']]) {
      const tab = context.waitForEvent('page');
      await page.getByRole('link', { name }).click();
      assert.equal((await tab).url(), address);
      await (await tab).close();
    }
    h.noProblems(problems);
    await context.close();
  });

  test('the feedback link: hovered, opened, and blue again when the browser refuses', async () => {
    for (const refused of [false, true]) {
      const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
      await h.keepOffline(context, server.url);
      // A browser that refuses the tab: the call is made and gives nothing.
      if (refused) {
        await context.addInitScript(() => {
          window.opened = [];
          window.open = (address) => {
            window.opened.push(address);
            return null;
          };
        });
      }
      const page = await context.newPage();
      const problems = h.watch(page);
      await page.goto(server.url);
      await h.running(page);
      await h.chooseMenu(page, '程序说明', '使用说明');
      const link = page.getByRole('link', { name: '点击留言' });
      assert.equal(await colour(page), 'rgb(0, 0, 255)');
      await link.hover();
      await page.waitForFunction(() => getComputedStyle(document.querySelector('.window:not(.page) .link .face')).color === 'rgb(49, 106, 197)');
      const tab = refused ? null : context.waitForEvent('page');
      await link.click();
      await page.mouse.move(5, 5);
      if (tab) {
        assert.equal((await tab).url(), 'http://mibbet.example.com/FeedBack/');
        await page.waitForFunction(() => getComputedStyle(document.querySelector('.window:not(.page) .link .face')).color === 'rgb(128, 0, 0)');
      } else {
        // Asked, refused, and its outcome taken: blue again.
        await page.waitForFunction(() => window.opened.length > 0);
        await h.settled(page);
        assert.deepEqual(await page.evaluate(() => window.opened), ['http://mibbet.example.com/FeedBack/']);
        assert.equal(await colour(page), 'rgb(0, 0, 255)');
      }
      h.noProblems(problems);
      await context.close();
    }
  });
});

describe('quitting', () => {
  const ways = {
    'Esc': (page) => page.keyboard.press('Escape'),
    '菜单 > 退出': (page) => h.chooseMenu(page, '菜单', '退出'),
  };
  for (const [way, quit] of Object.entries(ways)) {
    test(`${way} ends the game; the page then only starts it again`, async () => {
      const { context, page, problems } = await h.openPage(browser, server.url);
      await page.keyboard.press('3');
      await h.marker(page, '就餐游玩骰子').and(page.locator('[aria-checked=true]')).waitFor();
      await quit(page);
      await page.waitForSelector('html[data-state=ended]');
      assert.equal(await page.locator('.window').count(), 0, 'every window has gone');
      assert.equal(await page.locator('body').ariaSnapshot(), '- main:\n  - button "重新开始"');
      await page.getByRole('button', { name: '重新开始' }).click();
      await h.running(page);
      assert.deepEqual(await h.checkedKinds(page), [], 'a new game');
      h.noProblems(problems);
      await context.close();
    });
  }
});
