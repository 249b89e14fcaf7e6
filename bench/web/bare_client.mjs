// A bare DevTools protocol client: the reference the web view backend is measured against.
// It does the same work as the backend with nothing around it: starts the browser with the
// same flags, opens a tab per page, sizes it, streams JPEG frames acknowledged on
// receipt, and loads pages.
//
//   node bare_client.mjs --chromium PATH --url URL [--url2 URL] [--windows N] [--browsers B]
//                        [--width W] [--height H] [--seconds S] [--loads L]
//                        [--pages URL,URL,... --hold S]
//                        [--quality Q] [--maxsize WxH] [--nth N] [--flags "FLAG FLAG..."]
//                        [--window-per-page 1] [--screencast 0]
//
// Loads alternate between --url and --url2 in the first window; each is timed from the
// navigate command to the commit (frameNavigated) and to the first frame after it.
// Frame rates are counted per window over S seconds with every window on --url, and so are
// the page's own animation frames (its counter `t`).
// Prints one JSON line: {"commitMs":[...], "frameMs":[...], "fps":[...], "raf":[...],
// "sizes":[[w,h],...]} (sizes: of each window's last frame).
// The last options try other settings than the backend's: JPEG quality, a maximum frame
// size, every Nth frame, further browser flags, a window per page instead of a tab each,
// no screencast (the animation alone).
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
// Screencast settings and browser flags to try against the defaults, which are the backend's.
const quality = Number(args.quality ?? 80);
const [maxWidth, maxHeight] = args.maxsize ? args.maxsize.split('x').map(Number) : [width, height];
const everyNthFrame = Number(args.nth ?? 1);
const extraFlags = (args.flags ?? '').split(' ').filter((f) => f);
const windowPerPage = args['window-per-page'] === '1';
const screencast = args.screencast !== '0';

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
    flags.push(...extraFlags);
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

// Width and height from a JPEG's start-of-frame marker.
function jpegSize(jpeg) {
  for (let at = 2; at + 9 < jpeg.length;) {
    const marker = jpeg[at + 1];
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      return [jpeg.readUInt16BE(at + 7), jpeg.readUInt16BE(at + 5)];
    }
    at += 2 + jpeg.readUInt16BE(at + 2);
  }
  return null;
}

async function openWindow(browser) {
  // Like the backend: every page a tab of the browser's one window, kept rendering by focus
  // emulation, at its size through the device-metrics override, seen as a phone.
  const { targetId } = await browser.send('Target.createTarget', windowPerPage
    ? { url: 'about:blank', newWindow: true, width, height } : { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  await browser.send('Page.enable', {}, sessionId);
  await browser.send('Emulation.setFocusEmulationEnabled', { enabled: true }, sessionId);
  await browser.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 },
    sessionId);
  await browser.send('Emulation.setDeviceMetricsOverride',
    { width, height, deviceScaleFactor: 1, mobile: true }, sessionId);
  const page = { browser, sessionId, frames: 0 };
  browser.listeners.add((msg) => {
    if (msg.method === 'Page.screencastFrame' && msg.sessionId === sessionId) {
      browser.send('Page.screencastFrameAck', { sessionId: msg.params.sessionId }, sessionId);
      page.frames++;
      page.size = jpegSize(Buffer.from(msg.params.data, 'base64'));
    }
  });
  if (screencast) {
    await browser.send('Page.startScreencast',
      { format: 'jpeg', quality, maxWidth, maxHeight, everyNthFrame }, sessionId);
  }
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
      if (screencast) browser.next('Page.screencastFrame', sessionId).then(resolve);
      else resolve();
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
const raf = [];
if (seconds > 0) {
  await Promise.all(pages.map((p) => timedLoad(p, url)));
  await new Promise((r) => setTimeout(r, 500));  // the first frames come in a burst
  for (const p of pages) p.frames = 0;
  // The animated bench page counts its animation frames in `t`.
  const ticks = () => Promise.all(pages.map((p) => p.browser.send('Runtime.evaluate',
    { expression: 'typeof t === "number" ? t : 0', returnByValue: true }, p.sessionId)
    .then((r) => r.result?.value ?? 0)));
  const before = await ticks();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  for (const p of pages) fps.push(p.frames / seconds);
  const after = await ticks();
  raf.push(...after.map((a, i) => (a - before[i]) / seconds));
}
console.log(JSON.stringify({ commitMs, frameMs, fps, raf, sizes: pages.map((p) => p.size) }));
await Promise.all(all.map((b) => b.close()));
