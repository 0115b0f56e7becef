// The site on hosts that know nothing of it: Python's plain static server
// (no precompressed twins, its own types), and Debian's nginx running the
// configuration docs/web.md gives, as written there but for the address it
// listens on and the folder it serves.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync,
  writeFileSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import * as h from './harness.mjs';

let browser;
before(async () => {
  browser = await h.launch();
});
after(async () => {
  await browser?.close();
});

// A server started as a child process, its address known once a line of
// its output says it listens; stop() ends it.
async function start(command, args, listening) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const url = await new Promise((resolve, reject) => {
    const look = (chunk) => {
      output += chunk;
      const found = listening(output);
      if (found) resolve(found);
    };
    child.stdout.on('data', look);
    child.stderr.on('data', look);
    child.on('exit', (code) => reject(new Error(`${command} ended (${code}) before it listened:\n${output}`)));
  });
  return { url, stop: () => new Promise((resolve) => { child.on('exit', resolve); child.kill(); }) };
}

// Plays a game as a player does: the chores dice chosen, a roll.
async function play(url) {
  const { context, page, problems } = await h.openPage(browser, url);
  await page.keyboard.press('2');
  await h.marker(page, '家务骰子').and(page.locator('[aria-checked=true]')).waitFor();
  await page.keyboard.press(' ');
  await h.rolled(page, h.kinds[1]);
  h.noProblems(problems);
  await context.close();
}

test('a plain static server serves the folder as it is, and the game plays', async () => {
  const server = await start('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                                  '--directory', h.site],
                             (out) => out.match(/Serving HTTP on 127\.0\.0\.1 port (\d+)/) &&
                               `http://127.0.0.1:${out.match(/port (\d+)/)[1]}/`);
  try {
    const wasm = readdirSync(h.site).find((f) => /^dorvessa\.[0-9a-f]{10}\.wasm$/.test(f));
    const res = await h.get(server.url + wasm, { 'Accept-Encoding': 'br, gzip' });
    assert.equal(res.headers['content-encoding'], undefined, 'no twin: the file as it is');
    assert.ok(res.body.equals(readFileSync(path.join(h.site, wasm))));
    await play(server.url);
  } finally {
    await server.stop();
  }
});

// The nginx configuration in docs/web.md, the one block of its kind.
function documentedNginx() {
  const doc = readFileSync(path.join(h.repo, 'docs', 'web.md'), 'utf8');
  const blocks = [...doc.matchAll(/```nginx\n([\s\S]*?)```/g)];
  assert.equal(blocks.length, 1, 'docs/web.md gives one nginx configuration');
  return blocks[0][1];
}

async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

test("Debian's nginx with the configuration of docs/web.md sends what the site needs, and the game plays", async () => {
  // A copy of the site any user can read (nginx's workers may run as
  // another user), and nginx's own files beside it.
  const dir = mkdtempSync(path.join(tmpdir(), 'dorvessa-nginx-'));
  chmodSync(dir, 0o755);
  const folder = path.join(dir, 'site');
  cpSync(h.site, folder, { recursive: true });
  // What the site's folder may hold that is none of its files: a dot file,
  // a link to a file outside it.
  writeFileSync(path.join(folder, '.hidden'), 'hidden');
  writeFileSync(path.join(dir, 'secret.html'), 'secret');
  symlinkSync(path.join(dir, 'secret.html'), path.join(folder, 'leak.html'));
  mkdirSync(path.join(dir, 'temp'));
  const port = await freePort();
  const site = documentedNginx();
  const local = site.replace('    listen 80;\n', `    listen 127.0.0.1:${port};\n`)
    .replace('    root /var/www/dorvessa;\n', `    root ${folder};\n`);
  assert.equal(local.split('\n').filter((l, i) => l !== site.split('\n')[i]).length, 2,
               'only the address and the folder changed');
  writeFileSync(path.join(dir, 'site.conf'), local);
  // The rest of a host's configuration: the brotli module (which Debian's
  // package loads for its own nginx.conf), no logs but errors, and the
  // temporary files here.
  writeFileSync(path.join(dir, 'nginx.conf'), `load_module /usr/lib/nginx/modules/ngx_http_brotli_static_module.so;
pid ${dir}/nginx.pid;
error_log stderr notice;
events {}
http {
    access_log off;
    client_body_temp_path ${dir}/temp;
    proxy_temp_path ${dir}/temp;
    fastcgi_temp_path ${dir}/temp;
    uwsgi_temp_path ${dir}/temp;
    scgi_temp_path ${dir}/temp;
    include ${dir}/site.conf;
}
`);
  const server = await start('/usr/sbin/nginx', ['-p', dir, '-e', 'stderr', '-c', path.join(dir, 'nginx.conf'),
                                                 '-g', 'daemon off;'],
                             (out) => out.includes('start worker process') && `http://127.0.0.1:${port}/`);
  try {
    const policy = readFileSync(path.join(folder, 'index.html'), 'utf8')
      .match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)[1];
    const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
                    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json; charset=utf-8',
                    '.woff2': 'font/woff2', '.jpg': 'image/jpeg', '.webp': 'image/webp', '.png': 'image/png',
                    '.bin': 'application/octet-stream' };
    const files = readdirSync(h.site).filter((f) => !f.endsWith('.br') && !f.endsWith('.gz'));
    const twinned = (file, suffix) => existsSync(path.join(folder, file + suffix));
    for (const file of files) {
      const original = readFileSync(path.join(folder, file));
      const br = twinned(file, '.br') ? 'br' : twinned(file, '.gz') ? 'gzip' : undefined;
      for (const [accept, encoding, decode] of [['br, gzip', br, br === 'br' ? brotliDecompressSync : gunzipSync],
                                                ['gzip', twinned(file, '.gz') ? 'gzip' : undefined, gunzipSync],
                                                ['identity', undefined, (b) => b]]) {
        const res = await h.get(server.url + file, { 'Accept-Encoding': accept });
        assert.equal(res.status, 200, file);
        assert.equal(res.headers['content-encoding'], encoding, `${file} for ${accept}`);
        assert.ok((encoding ? decode(res.body) : res.body).equals(original), `${file} as ${encoding ?? 'itself'}`);
        if (encoding) assert.equal(res.headers.vary, 'Accept-Encoding', file);
        assert.equal(res.headers['content-type'], types[path.extname(file)], file);
        assert.equal(res.headers['cache-control'], /\.[0-9a-f]{10}\.\w+$/.test(file)
          ? 'public, max-age=31536000, immutable' : 'no-cache', file);
        assert.equal(res.headers['content-security-policy'],
                     ['index.html', 'sw.js'].includes(file) ? `${policy}; frame-ancestors 'none'` : undefined, file);
        assert.equal(res.headers['x-content-type-options'], 'nosniff', file);
        assert.equal(res.headers['referrer-policy'], 'same-origin', file);
      }
    }
    assert.equal((await h.get(server.url)).headers['content-security-policy'], `${policy}; frame-ancestors 'none'`);
    for (const [name, status] of [['index.html.br', 404], ['.hidden', 404], ['leak.html', 403],
                                  ['no-such-file.js', 404]]) {
      const res = await h.get(server.url + name);
      assert.equal(res.status, status, name);
      assert.ok(!res.body.includes('secret') && !res.body.includes('hidden'), name);
      assert.equal(res.headers['x-content-type-options'], 'nosniff', name);
    }
    await play(server.url);
  } finally {
    await server.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
