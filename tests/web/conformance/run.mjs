// Runs the frame's conformance suite in the browser: loads the test page
// (index.html with the page's CSS and the suite's program, served from
// disk through playwright's routing) in Debian's headless chromium, prints
// GoogleTest's output as the page writes it, and waits for the suite's end,
// which the program publishes on the page (a state, not a time). Fails
// unless every test passed and at least one ran.
//
// It gives the page's driver (driver.js) what only the browser has:
// conformanceShot, a picture of part of the page (PNG, base64);
// conformanceReader, what a screen reader reads of a window's client area
// (the browser's accessibility tree); conformanceKeys, a key the browser
// trusts, as a player strikes it; and conformanceChild, a run of one test
// in a page of its own, up to a statement that ends its program (the
// page's death test), with what the program wrote and its exit status.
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

// What a screen reader reads of the client area of window `name`, in the
// accessibility tree's order: each node it reads (a text, a check box, a
// link, a button, a text box, an image) with its role, name and states; its
// contents are its name.
async function readClientArea(cdp, name) {
  const { result } = await cdp.send('Runtime.evaluate', {
    expression: `document.querySelector('[data-window="${name}"] .client')`,
  });
  const { node } = await cdp.send('DOM.describeNode', { objectId: result.objectId });
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const roles = { StaticText: 'label', checkbox: 'check box', link: 'link', button: 'push button',
                  textbox: 'text box', image: 'image', img: 'image' };
  const property = (n, p) => (n.properties || []).find((q) => q.name === p)?.value?.value;
  const read = [];
  const walk = (n) => {
    if (!n) return;
    const role = roles[n.role?.value];
    if (!n.ignored && role) {
      read.push({ role, name: n.name?.value || '', checked: property(n, 'checked') === 'true',
                  visited: property(n, 'visited') === true });
      return;
    }
    for (const id of n.childIds || []) walk(byId.get(id));
  };
  walk(nodes.find((n) => n.backendDOMNodeId === node.backendNodeId));
  return JSON.stringify(read);
}

// Runs test `filter` in a page of its own up to the `index`th statement of
// it that is to end the program; what the program wrote, line by line, and
// its exit status ("none" if it ended otherwise), apart by \x1f.
async function runChild(context, filter, index) {
  const child = await context.newPage();
  const output = [];
  child.on('console', (m) => output.push(m.text()));
  child.on('pageerror', (e) => output.push(`uncaught: ${e.message}`));
  try {
    await child.addInitScript((args) => { self.Module = { arguments: args }; },
                              [`--gtest_filter=${filter}`, `--conformance_child=${index}`]);
    await child.goto(`${origin}/`);
    const end = await child.waitForFunction(() => {
      const d = document.documentElement.dataset;
      return d.exit !== undefined ? d.exit : d.suite ? 'none' : null;
    }, null, { timeout: CEILING_MS, polling: 100 });
    return `${await end.jsonValue()}\x1f${output.join('\n')}`;
  } finally {
    await child.close();
  }
}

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
  await context.exposeBinding('conformanceShot', async ({ page: p }, x, y, width, height) =>
    (await p.screenshot({ clip: { x, y, width, height }, animations: 'disabled', caret: 'hide' })).toString('base64'));
  await context.exposeBinding('conformanceKeys', ({ page: p }, key) => p.keyboard.press(key));
  await context.exposeBinding('conformanceReader', async ({ page: p }, name) =>
    readClientArea(await context.newCDPSession(p), name));
  await context.exposeBinding('conformanceChild', (source, filter, index) => runChild(context, filter, index));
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
