// Runs the frame's conformance suite in the browser: loads the test page
// (index.html with the page's CSS and the suite's program, served from
// disk through playwright's routing) in Debian's headless chromium, prints
// GoogleTest's output as the page writes it, and waits for the suite's end,
// which the program publishes on the page (a state, not a time). Fails
// unless every test passed and at least one ran.
//
//   node tests/web/conformance/run.mjs build-web/conformance_web.js [gtest flags...]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { launch, repo } from '../e2e/harness.mjs';

// A hang fails the run with what the page printed so far: a ceiling, not a
// pace (a whole run takes a few seconds).
const CEILING_MS = Number(process.env.CONFORMANCE_CEILING_MS) || 300000;

const [program, ...flags] = process.argv.slice(2);
if (!program) {
  console.error('usage: run.mjs PROGRAM.js [gtest flags]');
  process.exit(2);
}
const origin = 'http://conformance.test';
const files = {
  '/': [path.join(repo, 'tests/web/conformance/index.html'), 'text/html'],
  '/page.css': [path.join(repo, 'app/web/page/page.css'), 'text/css'],
  '/program.js': [program, 'text/javascript'],
  [`/${path.basename(program, '.js')}.wasm`]: [program.replace(/\.js$/, '.wasm'), 'application/wasm'],
};

const browser = await launch();
let failure = null;
let page = null;

// What the page shows when a run fails: its windows and boxes, open or
// not, and where the focus is.
function lastState() {
  return page.evaluate(() => {
    const lines = [];
    for (const e of document.querySelectorAll('[data-window], dialog.box')) {
      const open = e.tagName === 'DIALOG' ? e.open : !e.hidden;
      lines.push(`${e.dataset.window || 'box ' + e.querySelector('.text').textContent}: ${open ? 'open' : 'closed'}` +
                 `${e.inert ? ', inert' : ''}${e.matches(':modal') ? ', modal' : ''}`);
    }
    const a = document.activeElement;
    lines.push(`focus: ${a ? a.tagName + (a.className ? '.' + a.className : '') : 'none'}`);
    return lines.join('\n');
  });
}
try {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 1 });
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    const file = url.origin === origin ? files[url.pathname] : undefined;
    if (!file) return route.fulfill({ status: 404, body: '' });
    return route.fulfill({ status: 200, contentType: file[1], body: readFileSync(file[0]) });
  });
  page = await context.newPage();
  const problems = [];
  page.on('console', (m) => console.log(m.text()));
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('crash', () => problems.push('the page crashed'));
  // GoogleTest's flags reach the program's main as its arguments.
  await page.addInitScript((args) => { self.Module = { arguments: args }; }, flags);
  await page.goto(`${origin}/`);
  const end = page.waitForFunction(() => document.documentElement.dataset.suite, null,
                                   { timeout: CEILING_MS, polling: 100 });
  // An uncaught error ends the program without an end to publish.
  // (Whichever loses is dropped once the browser closes.)
  const broken = page.waitForEvent('pageerror', { timeout: 0 }).then(() => null, () => null);
  const handle = await Promise.race([end, broken]);
  if (!handle) {
    failure = `the program stopped: ${problems.join('; ')}`;
  } else {
    const { status, ran, failed } = JSON.parse(await handle.jsonValue());
    if (status !== 0 || failed !== 0 || ran < 1) failure = `status ${status}, ${ran} ran, ${failed} failed`;
    else if (problems.length) failure = problems.join('; ');
  }
} catch (e) {
  failure = `${e}\n${await lastState().catch((err) => `(the page's state unreadable: ${err})`)}`;
} finally {
  await browser.close();
}
if (failure) {
  console.error(`FAILED: ${failure}`);
  process.exit(1);
}
