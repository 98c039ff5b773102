// What a still menu costs in the page, against a page that does nothing but ask for animation
// frames, measured in one run of headless chromium (WebGL2 on its software renderer), tablet-sized:
//   - frames a second the page draws (frames in which WebGL drew anything),
//   - the page's main thread: share of a core busy with tasks (the browser's own count),
//   - the whole browser (every chromium process, the software renderer's threads included):
//     cores, from the kernel's CPU times;
// and the same for a still screen (a level behind its pause screen).
// A benchmark, not a test: it prints figures and passes or fails nothing.
//   node idle.mjs BUILD_FOLDER [SECONDS]      (tests/web/run BUILD_FOLDER --idle sets it up)
import {createRequire} from "node:module";
import {readFileSync, readdirSync} from "node:fs";
import {join} from "node:path";
import {serve} from "./serve.mjs";

const [build, seconds = "10"] = process.argv.slice(2);
const modules = process.env.PLUMWICK_WEB_MODULES;
if (!build || !modules) {
  console.error("usage: PLUMWICK_WEB_MODULES=DIR node idle.mjs BUILD_FOLDER [SECONDS]");
  process.exit(2);
}
const {chromium} = createRequire(join(modules, "package.json"))("playwright-core");
const span = Number(seconds) * 1000;

// CPU seconds (user + system) of all the descendants of `pid` (the browser's processes are this
// script's children).
function treeCpuSeconds(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({pid: Number(entry), ticks: Number(fields[11]) + Number(fields[12])});
    } catch { /* gone meanwhile */ }
  }
  let ticks = 0;
  const walk = (p) => (children.get(p) || []).forEach((c) => { ticks += c.ticks; walk(c.pid); });
  walk(pid);
  return ticks / 100;  // USER_HZ
}

// Counts the frames in which WebGL drew (the tasks that drew: a frame is drawn in one), from before
// the page's own scripts run, without asking for animation frames itself (that would cost the
// page what is measured).
function countDrawnFrames() {
  let drawing = false;
  window.plumwickFrames = {drawn: 0};
  for (const name of ["drawArrays", "drawElements", "clear"]) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      if (!drawing) {
        drawing = true;
        window.plumwickFrames.drawn++;
        queueMicrotask(() => { drawing = false; });
      }
      return original.apply(this, args);
    };
  }
}

async function measure(browser, page, what) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  const cpuBefore = treeCpuSeconds(process.pid);
  const framesBefore = await page.evaluate(() => ({...window.plumwickFrames}));
  const start = Date.now();
  await page.waitForTimeout(span);
  const elapsed = (Date.now() - start) / 1000;
  const after = await metric();
  const cpuAfter = treeCpuSeconds(process.pid);
  const framesAfter = await page.evaluate(() => ({...window.plumwickFrames}));
  const drawn = (framesAfter.drawn - framesBefore.drawn) / elapsed;
  const mainThread = 100 * (after.TaskDuration - before.TaskDuration) / elapsed;
  const cores = (cpuAfter - cpuBefore) / elapsed;
  console.log(`${what}: ${drawn.toFixed(1)} frames drawn a second, ` +
              `main thread ${mainThread.toFixed(1)} % of a core, the browser ${cores.toFixed(2)} cores`);
}

const {server, url} = await serve(build);
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--no-first-run", "--disable-quic"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({executablePath: process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium", headless: true, args});
try {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}, hasTouch: true, isMobile: true, locale: "en-US"});
  await context.addInitScript(countDrawnFrames);
  await context.route("**/empty.html", (route) => route.fulfill({contentType: "text/html",
    body: "<!doctype html><title>empty</title><body style='background:#1d1530'><script>" +
          "function f(){requestAnimationFrame(f)} requestAnimationFrame(f)</script>"}));
  const empty = await context.newPage();
  await empty.goto(url + "empty.html");
  await measure(browser, empty, "an empty animation-frame page");
  await empty.close();

  const page = await context.newPage();
  const ready = new Promise((done) => page.on("console", (m) => /Deactivate preloader/.test(m.text()) && done()));
  await page.goto(url);
  await ready;
  await page.waitForTimeout(6000);  // the menu's entrance is over and the pacer has slowed down
  await measure(browser, page, "the idle menu");
  await page.close();

  // The same menu on a canvas that does not keep its drawing: every frame drawn whole.
  const whole = await context.newPage();
  await whole.addInitScript(() => { window.plumwickWholeFrames = true; });
  const wholeReady = new Promise((done) => whole.on("console", (m) => /Deactivate preloader/.test(m.text()) && done()));
  await whole.goto(url);
  await wholeReady;
  await whole.waitForTimeout(6000);
  await measure(browser, whole, "the idle menu drawn whole");
  await whole.close();

  // A still screen: a level behind its pause screen (paused by hiding the tab a moment).
  const level = await context.newPage();
  const dealt = new Promise((done) => level.on("console", (m) => /Deactivate preloader/.test(m.text()) && done()));
  await level.goto(url + "?level=1&no-ads");
  await dealt;
  await level.waitForTimeout(3000);
  for (const hidden of [true, false]) {
    await level.evaluate((hidden) => {
      Object.defineProperty(document, "hidden", {value: hidden, configurable: true});
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  }
  await level.waitForTimeout(6000);
  await measure(browser, level, "a level's pause screen (still)");
  // The page's sound is mixed on its main thread, which an empty page does not do.
  await level.evaluate(() => Module.SDL2?.audioContext?.suspend());
  await measure(browser, level, "the same with its sound suspended");
} finally {
  await browser.close();
  server.close();
}
