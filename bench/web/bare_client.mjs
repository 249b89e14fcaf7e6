// A bare DevTools protocol client: the reference the web view backend is measured against.
// It does the same work as the backend with nothing around it: starts the browser with the
// same flags, opens one window per page, sizes it, loads the URL and streams JPEG frames with
// an acknowledgement on receipt.
//
//   node bare_client.mjs --chromium PATH --url URL [--windows N] [--browsers B]
//                        [--width W] [--height H] [--seconds S] [--loads L]
//
// Prints one JSON line: {"loadMs":[...], "fps":[...per window...]}.

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) =>
    a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs, []));
const chromium = args.chromium;
const url = args.url;
const windows = Number(args.windows ?? 1);
const browsers = Number(args.browsers ?? 1);
const width = Number(args.width ?? 1376);
const height = Number(args.height ?? 860);
const seconds = Number(args.seconds ?? 3);
const loads = Number(args.loads ?? 0);

class Browser {
  constructor() {
    this.dir = mkdtempSync(join(tmpdir(), 'hoverweb-bare-'));
    const flags = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${this.dir}`,
      '--no-first-run', '--no-default-browser-check', '--no-startup-window',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--disable-default-apps', '--mute-audio',
      '--password-store=basic'];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    this.proc = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
    this.out = this.proc.stdio[3];
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    this.proc.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const msg = JSON.parse(buffer.subarray(0, end).toString('utf8'));
        buffer = buffer.subarray(end + 1);
        if (msg.id !== undefined) {
          const p = this.pending.get(msg.id);
          this.pending.delete(msg.id);
          if (p) msg.error ? p.reject(new Error(msg.error.message)) : p.resolve(msg.result);
        } else {
          for (const l of this.listeners) l(msg);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.out.write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  post(method, params, sessionId) {
    const msg = { id: this.nextId++, method, params, sessionId };
    this.out.write(JSON.stringify(msg) + '\0');
  }
  waitFor(method, sessionId) {
    return new Promise((resolve) => {
      const l = (msg) => {
        if (msg.method === method && msg.sessionId === sessionId) {
          this.listeners.splice(this.listeners.indexOf(l), 1);
          resolve(msg.params);
        }
      };
      this.listeners.push(l);
    });
  }
  async close() {
    const exited = new Promise((r) => this.proc.on('exit', r));
    this.out.end();
    await exited;
    rmSync(this.dir, { recursive: true, force: true });
  }
}

async function openPage(browser) {
  const { targetId } = await browser.send('Target.createTarget',
    { url: 'about:blank', newWindow: true, width, height });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  await browser.send('Page.enable', {}, sessionId);
  await browser.send('Emulation.setDeviceMetricsOverride',
    { width, height, deviceScaleFactor: 1, mobile: false }, sessionId);
  return sessionId;
}

async function loadOnce(browser, sessionId) {
  const started = performance.now();
  const loaded = browser.waitFor('Page.loadEventFired', sessionId);
  await browser.send('Page.navigate', { url }, sessionId);
  await loaded;
  return performance.now() - started;
}

const all = Array.from({ length: browsers }, () => new Browser());
const pages = [];
for (let w = 0; w < windows; ++w) {
  const browser = all[w % browsers];
  pages.push({ browser, sessionId: await openPage(browser), frames: 0 });
}
const loadMs = [];
for (let i = 0; i < loads; ++i) loadMs.push(await loadOnce(pages[0].browser, pages[0].sessionId));
for (const p of pages) {
  if (loads === 0) await loadOnce(p.browser, p.sessionId);
  p.browser.listeners.push((msg) => {
    if (msg.method === 'Page.screencastFrame' && msg.sessionId === p.sessionId) {
      p.browser.post('Page.screencastFrameAck', { sessionId: msg.params.sessionId }, p.sessionId);
      p.frames++;
    }
  });
}
const fps = [];
if (seconds > 0) {
  for (const p of pages) {
    await p.browser.send('Page.startScreencast',
      { format: 'jpeg', quality: 80, maxWidth: width, maxHeight: height }, p.sessionId);
  }
  await new Promise((r) => setTimeout(r, 500));  // settle: the first frames come in a burst
  for (const p of pages) p.frames = 0;
  await new Promise((r) => setTimeout(r, seconds * 1000));
  for (const p of pages) fps.push(p.frames / seconds);
}
console.log(JSON.stringify({ loadMs, fps }));
await Promise.all(all.map((b) => b.close()));
