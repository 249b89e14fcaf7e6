// A bare DevTools protocol client: the reference the web view backend is measured against.
// It does the same work as the backend with nothing around it: starts the browser with the
// same flags, opens one window per page, sizes it, streams JPEG frames acknowledged on
// receipt, and loads pages.
//
//   node bare_client.mjs --chromium PATH --url URL [--url2 URL] [--windows N] [--browsers B]
//                        [--width W] [--height H] [--seconds S] [--loads L]
//                        [--pages URL,URL,... --hold S]
//
// Loads alternate between --url and --url2 in the first window; each is timed from the
// navigate command to the commit (frameNavigated) and to the first frame after it.
// Frame rates are counted per window over S seconds with every window on --url.
// Prints one JSON line: {"commitMs":[...], "frameMs":[...], "fps":[...]}.
// With --pages, window i (of as many windows as pages) loads the i-th page; then the client
// prints {"holding":PID} and keeps the pages open for --hold seconds, so that the memory of
// its process tree can be measured, before it goes on.

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const chromium = args.chromium;
const url = args.url;
const url2 = args.url2 ?? url;
const windows = args.pages ? args.pages.split(',').length : Number(args.windows ?? 1);
const browsers = Number(args.browsers ?? 1);
const width = Number(args.width ?? 1376);
const height = Number(args.height ?? 860);
const seconds = Number(args.seconds ?? 0);
const loads = Number(args.loads ?? 0);
const held = args.pages ? args.pages.split(',') : [];
const hold = Number(args.hold ?? 0);

class Browser {
  constructor() {
    this.dir = mkdtempSync(join(tmpdir(), 'hoverweb-bare-'));
    process.on('exit', () => rmSync(this.dir, { recursive: true, force: true }));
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
    this.listeners = new Set();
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
          for (const l of [...this.listeners]) l(msg);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    if (this.closing) return Promise.resolve({});
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.out.write(JSON.stringify(msg) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  next(method, sessionId, accept = () => true) {
    return new Promise((resolve) => {
      const l = (msg) => {
        if (msg.method === method && msg.sessionId === sessionId && accept(msg.params)) {
          this.listeners.delete(l);
          resolve(msg.params);
        }
      };
      this.listeners.add(l);
    });
  }
  async close() {
    const exited = new Promise((r) => this.proc.on('exit', r));
    this.closing = true;
    this.out.end();
    await exited;
    rmSync(this.dir, { recursive: true, force: true });
  }
}

async function openWindow(browser) {
  const { targetId } = await browser.send('Target.createTarget',
    { url: 'about:blank', newWindow: true, width, height });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  await browser.send('Page.enable', {}, sessionId);
  await browser.send('Emulation.setDeviceMetricsOverride',
    { width, height, deviceScaleFactor: 1, mobile: false }, sessionId);
  const page = { browser, sessionId, frames: 0 };
  browser.listeners.add((msg) => {
    if (msg.method === 'Page.screencastFrame' && msg.sessionId === sessionId) {
      browser.send('Page.screencastFrameAck', { sessionId: msg.params.sessionId }, sessionId);
      page.frames++;
    }
  });
  await browser.send('Page.startScreencast',
    { format: 'jpeg', quality: 80, maxWidth: width, maxHeight: height }, sessionId);
  return page;
}

const isMainFrame = (p) => !p.frame.parentId;

async function timedLoad(page, target) {
  const { browser, sessionId } = page;
  const started = performance.now();
  let commitMs;
  // The frame listener is added as the commit is seen, so a frame in the same read as the
  // commit is not missed.
  const framed = new Promise((resolve) => {
    browser.next('Page.frameNavigated', sessionId, (p) => {
      if (!isMainFrame(p)) return false;
      commitMs = performance.now() - started;
      browser.next('Page.screencastFrame', sessionId).then(resolve);
      return true;
    });
  });
  browser.send('Page.navigate', { url: target }, sessionId);
  await framed;
  return { commitMs, frameMs: performance.now() - started };
}

const all = Array.from({ length: browsers }, () => new Browser());
const pages = [];
for (let w = 0; w < windows; ++w) pages.push(await openWindow(all[w % browsers]));

if (held.length > 0) {
  await Promise.all(pages.map((p, i) => timedLoad(p, held[i])));
  console.log(JSON.stringify({ holding: process.pid }));
  await new Promise((r) => setTimeout(r, hold * 1000));
}

const commitMs = [];
const frameMs = [];
for (let i = 0; i < loads; ++i) {
  const r = await timedLoad(pages[0], i % 2 ? url2 : url);
  commitMs.push(r.commitMs);
  frameMs.push(r.frameMs);
}

const fps = [];
if (seconds > 0) {
  await Promise.all(pages.map((p) => timedLoad(p, url)));
  await new Promise((r) => setTimeout(r, 500));  // the first frames come in a burst
  for (const p of pages) p.frames = 0;
  await new Promise((r) => setTimeout(r, seconds * 1000));
  for (const p of pages) fps.push(p.frames / seconds);
}
console.log(JSON.stringify({ commitMs, frameMs, fps }));
await Promise.all(all.map((b) => b.close()));
