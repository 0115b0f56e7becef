// Every way the program waits, in the page: a box from a modal window,
// modal windows one inside the other, and the fatal-error report from
// inside a modal window's wait, which ends the program with status -1.
// The game with a menu of its own that does each (waits.cpp, its site in
// build-web/tests/web/e2e/site-waits/), linked as the game is.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

let server, browser;
before(async () => {
  assert.ok(process.env.DORVESSA_WAITS_SITE, 'DORVESSA_WAITS_SITE names the site of waits.cpp');
  server = await h.serve(process.env.DORVESSA_WAITS_SITE);
  browser = await h.launch();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

const inert = (locator) => locator.evaluate((e) => e.inert);
const usage = (page) => page.locator('dialog.window[data-window="UsageWindow"]');

// A mouse click where the usage window's feedback link is drawn, whatever
// lies above it.
async function clickTheLink(page) {
  const box = await usage(page).locator('.link .face').boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// The usage window closed by its Esc, the main window taking input again:
// a game played.
async function closeUsageAndPlay(page) {
  await page.keyboard.press('Escape');
  await usage(page).waitFor({ state: 'detached' });
  assert.equal(await inert(h.mainWindow(page)), false);
  await page.keyboard.press('2');
  await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
  await page.keyboard.press(' ');
  await h.rolled(page, h.kinds[1]);
}

test('a box from a modal window: over it, every window waiting, and back to it', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  await h.chooseMenu(page, '测试', '关于');
  const box = page.getByRole('alertdialog', { name: '注意' });
  await box.waitFor();
  await usage(page).waitFor();
  assert.equal(await inert(h.mainWindow(page)), true);
  // A press on the usage window brings the box back and does nothing.
  await clickTheLink(page);
  await page.waitForFunction(() => document.activeElement?.classList.contains('ok'));
  assert.equal(context.pages().length, 1, 'no tab opened');
  await page.keyboard.press('Enter');
  await box.waitFor({ state: 'detached' });
  // The usage window's wait goes on: it takes its Esc, then the main window
  // is back.
  assert.equal(await inert(usage(page)), false);
  await closeUsageAndPlay(page);
  h.noProblems(problems);
  await context.close();
});

test('a modal window inside a modal window: each blocks what lies beneath, and each goes in turn', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  await h.chooseMenu(page, '测试', '更新说明');
  const notes = h.dialogNamed(page, '更新说明');
  await notes.waitFor();
  assert.equal(await usage(page).count(), 1);
  assert.equal(await inert(usage(page)), true, 'the usage window waits beneath the notes');
  assert.equal(await inert(h.mainWindow(page)), true);
  await page.keyboard.press('Escape');
  await notes.waitFor({ state: 'detached' });
  assert.equal(await inert(usage(page)), false);
  assert.equal(await inert(h.mainWindow(page)), true, 'the main window waits for the usage window still');
  await closeUsageAndPlay(page);
  h.noProblems(problems);
  await context.close();
});

test('the fatal-error report from a modal window\'s wait: the windows stay, doing nothing, then all go, status -1', async () => {
  const { context, page, problems } = await h.openPage(browser, server.url);
  await h.chooseMenu(page, '测试', '出错');
  const report = page.getByRole('alertdialog', { name: '错误' });
  await report.waitFor();
  assert.equal(await report.locator('.text').textContent(), '运行时出错!\n\n错误信息：窗口 UsageWindow 中没有控件 没有\n');
  assert.equal(await report.locator('.icon.error').count(), 1);
  assert.equal(await report.getByRole('button').count(), 2, 'its OK and its close button');
  // The windows stay on screen; nothing the player does runs a handler.
  await usage(page).waitFor();
  assert.equal(await h.mainWindow(page).isVisible(), true);
  await clickTheLink(page);
  const marker = await h.centreOf(page, '透明家务骰子');
  await page.mouse.click(marker.x, marker.y);
  await page.keyboard.press('2');
  await h.settled(page);
  assert.equal(context.pages().length, 1, 'no tab opened');
  assert.deepEqual(await h.checkedKinds(page), []);
  await report.getByRole('button', { name: '确定' }).click();
  await page.waitForSelector('html[data-state=ended][data-status="-1"]');
  assert.equal(await page.locator('.window').count(), 0, 'every window has gone');
  assert.equal(await page.locator('body').ariaSnapshot(), '- main:\n  - button "重新开始"');
  // The report also goes to stderr, the page's console, a line at a time.
  assert.deepEqual(problems, ['运行时出错!', '', '错误信息：窗口 UsageWindow 中没有控件 没有'].map((l) => `error: ${l}\r`));
  await context.close();
});
