// Prints Lighthouse's scores for the site (its default: a mobile phone,
// simulated 4x slower processor and slow 4G), RUNS runs against Debian's
// chromium, each in a new headless browser: the median and range of each
// category and of the performance metrics. Lighthouse (185 MB) is installed
// on first use into bench/web/lighthouse/ with `npm ci`, from the lock file
// there. A benchmark: it prints figures and asserts nothing.
//
//   BUILD_ONLY=1 scripts/web-tests.sh
//   node bench/web/lighthouse.mjs [RUNS]        (default 5)
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { h, median } from './lib.mjs';

const runs = Number(process.argv[2] || 5);
const here = path.join(path.dirname(fileURLToPath(import.meta.url)), 'lighthouse');
const cli = path.join(here, 'node_modules', 'lighthouse', 'cli', 'index.js');
if (!existsSync(cli)) {
  console.log('installing Lighthouse into bench/web/lighthouse/ (npm ci) ...');
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], { cwd: here, stdio: 'inherit' });
}

const server = await h.serve();
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift',
                 'speed-index'];
const scores = Object.fromEntries(categories.map((c) => [c, []]));
const values = Object.fromEntries(metrics.map((m) => [m, []]));
const findings = new Map();
for (let i = 0; i < runs; ++i) {
  const out = execFileSync(process.execPath, [
    cli, server.url, '--output=json', '--output-path=stdout', '--quiet',
    `--only-categories=${categories.join(',')}`,
    `--chrome-flags=--headless=new ${h.chromiumArgs.join(' ')}`,
  ], { env: { ...process.env, CHROME_PATH: h.executablePath }, maxBuffer: 64 << 20 });
  const report = JSON.parse(out);
  for (const c of categories) scores[c].push(Math.round(report.categories[c].score * 100));
  for (const m of metrics) values[m].push(report.audits[m].numericValue);
  // What kept a category from full marks.
  for (const c of categories) {
    for (const ref of report.categories[c].auditRefs) {
      const a = report.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 1) {
        findings.set(`${c}: ${a.id}`, (findings.get(`${c}: ${a.id}`) || 0) + 1);
      }
    }
  }
}
await server.stop();

const range = (a) => `${Math.min(...a)}-${Math.max(...a)}`;
console.log(`Lighthouse ${runs} runs (mobile), median (range):`);
for (const c of categories) console.log(`  ${c}: ${median(scores[c])} (${range(scores[c])})`);
for (const m of metrics) {
  const v = values[m];
  const f = (x) => (m === 'cumulative-layout-shift' ? x.toFixed(3) : `${Math.round(x)} ms`);
  console.log(`  ${m}: ${f(median(v))} (${f(Math.min(...v))}-${f(Math.max(...v))})`);
}
if (findings.size) {
  console.log('  below full marks:', [...findings].map(([k, n]) => `${k} (${n}/${runs})`).join(', '));
}
