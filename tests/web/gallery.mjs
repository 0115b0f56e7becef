// Takes a picture of every window of the game in the browser, the same on
// every run, so that two builds of the site can be compared pixel by pixel
// (tools/compare_pictures.py), as tests/e2e/gallery.py does for Linux.
//
//   node tests/web/gallery.mjs OUT_DIR [SITE_DIR]
//
// serves SITE_DIR (default build-web/site) on 127.0.0.1, opens it in
// headless chromium at a device pixel ratio of 1 and of 2, and writes
// OUT_DIR/web-<ratio>x-<name>.png, each cropped to its window or box (the
// names of tests/e2e/gallery.py): main-start, main-<kind>, about-box,
// usage-window, notes-window, main-roll-held, no-kind-box,
// main-after-no-kind-box, main-roll-released. The pointer is away from
// every window, the text boxes' caret hidden, and a picture is taken once
// two in a row agree.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './e2e/harness.mjs';

const [outDir, siteDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: gallery.mjs OUT_DIR [SITE_DIR]');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

// The element's picture once two in a row agree.
async function steady(locator) {
  let last = null;
  for (;;) {
    const shot = await locator.screenshot({ animations: 'disabled', caret: 'hide' });
    if (last && shot.equals(last)) return shot;
    last = shot;
  }
}

async function take(locator, name, ratio) {
  const file = path.join(outDir, `web-${ratio}x-${name}.png`);
  writeFileSync(file, await steady(locator));
  console.log(file);
}

const kindNames = ['intimate', 'chores', 'outing', 'quarrel'];
const server = await h.serve(siteDir || h.site);
const browser = await h.launch();
try {
  for (const ratio of [1, 2]) {
    const open = async () => {
      const opened = await h.openPage(browser, server.url, { viewport: { width: 1024, height: 768 },
                                                              deviceScaleFactor: ratio });
      await opened.page.mouse.move(1, 1);
      return opened;
    };
    const main = (page) => h.mainWindow(page).locator('.frame');
    const away = (page) => page.mouse.move(1, 1);

    let { context, page } = await open();
    await take(main(page), 'main-start', ratio);
    for (const [i, kind] of h.kinds.entries()) {
      await page.keyboard.press(kind.key);
      await h.marker(page, kind.caption).and(page.locator('[aria-checked=true]')).waitFor();
      await take(main(page), `main-${kindNames[i]}`, ratio);
    }
    await h.chooseMenu(page, '菜单', '关于');
    const about = page.getByRole('alertdialog', { name: '注意' });
    await about.waitFor();
    await away(page);
    await take(about, 'about-box', ratio);
    await page.keyboard.press('Enter');
    await about.waitFor({ state: 'detached' });
    for (const [item, name] of [['使用说明', 'usage-window'], ['更新说明', 'notes-window']]) {
      await h.chooseMenu(page, '程序说明', item);
      const dialog = h.dialogNamed(page, item);
      await dialog.waitFor();
      await away(page);
      await take(dialog, name, ratio);
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
    }
    await context.close();

    ({ context, page } = await open());
    const roll = await h.centreOf(page, '透明按钮');
    await page.mouse.move(roll.x, roll.y);
    await page.mouse.down();
    const box = page.getByRole('alertdialog', { name: '请选择' });
    await box.waitFor();
    await take(main(page), 'main-roll-held', ratio);
    await take(box, 'no-kind-box', ratio);
    await page.mouse.up();
    await box.getByRole('button', { name: '确定' }).click();
    await box.waitFor({ state: 'detached' });
    await away(page);
    await take(main(page), 'main-after-no-kind-box', ratio);
    const photo = await h.mainWindow(page).locator('.client').boundingBox();
    await page.mouse.move(photo.x + 200, photo.y + 200);
    await page.mouse.down();
    await page.mouse.move(roll.x, roll.y);
    await page.mouse.up();
    await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-name="透明按钮"] .face'))
      .fontSize === '19px');
    await away(page);
    await take(main(page), 'main-roll-released', ratio);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
