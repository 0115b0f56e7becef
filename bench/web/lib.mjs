// What the browser benchmarks share: a copy of the built site with the
// reference page beside it, served by tools/serve_site.py with its log of
// every response (so the bytes are those the server sent: status line,
// headers and body), the screens and networks the figures are taken at, and
// medians.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import * as h from '../../tests/web/e2e/harness.mjs';

export { h };

export const screens = [
  { name: '390x844 DPR 3 (a phone)', key: 'phone',
    options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { name: '1366x768 DPR 1', key: 'desktop', options: { viewport: { width: 1366, height: 768 }, deviceScaleFactor: 1 } },
];

// CDP Network.emulateNetworkConditions: 40 ms added to each request, 9 Mbit/s
// each way.
export const networks = [
  { name: 'unthrottled', conditions: null },
  { name: '40 ms, 9 Mbit/s',
    conditions: { offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 } },
];

export const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
export const percentile = (a, p) => {
  const s = [...a].sort((x, y) => x - y);
  return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
};
export const thousands = (n) => Math.round(n).toLocaleString('en-US');

// The one-label page: one Chinese caption in the Song face's first subset,
// the game's own WOFF2 file, preloaded and drawn as the game draws it.
function referencePage(song) {
  return `<!doctype html><html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>reference</title>
<link rel="preload" as="font" type="font/woff2" href="${song}" crossorigin>
<style>@font-face{font-family:"Dorvessa Song";src:url(${song}) format("woff2");font-display:block}
p{font:bold 24px "Dorvessa Song";color:red}</style></head><body><p>摇骰子</p></body></html>`;
}

// A copy of the site with reference.html (and its compressed twins) beside
// it, served with the log on. `log` fills with the responses as they are
// sent, each {path, status, bytes, referer, serviceWorker}.
export async function serveCopy(site = h.site) {
  const folder = mkdtempSync(path.join(tmpdir(), 'dorvessa-bench-'));
  cpSync(site, folder, { recursive: true });
  const song = readdirSync(folder).find((f) => /^song-start\.[0-9a-f]{10}\.woff2$/.test(f));
  const html = Buffer.from(referencePage(song));
  writeFileSync(path.join(folder, 'reference.html'), html);
  writeFileSync(path.join(folder, 'reference.html.br'),
                brotliCompressSync(html, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }));
  writeFileSync(path.join(folder, 'reference.html.gz'), gzipSync(html, { level: 9 }));

  const server = spawn('/usr/bin/python3', [path.join(h.repo, 'tools', 'serve_site.py'), '--port', '0', '--log', folder],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const log = [];
  const waiters = [];
  let url = null;
  let pending = '';
  const ready = new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      pending += chunk;
      let nl;
      while ((nl = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, nl).trim();
        pending = pending.slice(nl + 1);
        if (url === null) {
          url = line;
          resolve();
        } else if (line) {
          log.push(JSON.parse(line));
          for (const w of waiters.splice(0)) w();
        }
      }
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before it listened`)));
  });
  await ready;
  let marks = 0;
  return {
    url, log,
    // Resolves once every response sent before this call is in `log`: a
    // request of its own, answered after them, has been logged.
    async settled() {
      const mark = `/bench-mark-${++marks}`;
      const seen = () => log.some((e) => e.path === mark);
      const logged = new Promise((resolve) => {
        const look = () => (seen() ? resolve() : waiters.push(look));
        look();
      });
      await fetch(url + mark.slice(1)).then((r) => r.arrayBuffer());
      await logged;
      return log.findIndex((e) => e.path === mark);
    },
    stop: () => new Promise((resolve) => {
      server.on('exit', () => {
        rmSync(folder, { recursive: true, force: true });
        resolve();
      });
      server.kill();
    }),
  };
}

// Whether a logged request came from the service worker (its script, or a
// request the worker made, which names the script as its referrer).
export const fromWorker = (e) => e.serviceWorker === 'script' || /\/sw\.js(\?|$)/.test(e.referer);

// A file's name without its hash: "dorvessa.wasm", "background-3x.webp".
export const logical = (p) => {
  const name = p.replace(/^\//, '').split('?')[0] || 'index.html';
  return name.replace(/\.[0-9a-f]{10}(\.[a-z0-9]+)$/, '$1');
};
