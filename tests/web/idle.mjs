// What a still menu costs in the page, against a page that does nothing but ask for animation
// frames, measured in one run of headless chromium (WebGL2 on its software renderer), tablet-sized:
//   - frames a second the page draws (animation frames in which WebGL drew anything),
//   - the page's main thread: share of a core busy with tasks (the browser's own count),
//   - the whole browser (every chromium process, the software renderer's threads included):
//     cores, from the kernel's CPU times.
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

// CPU seconds (user + system) of `pid` and all its descendants.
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
  const own = readFileSync(`/proc/${pid}/stat`, "utf8");
  const f = own.slice(own.lastIndexOf(")") + 2).split(" ");
  ticks += Number(f[11]) + Number(f[12]);
  walk(pid);
  return ticks / 100;  // USER_HZ
}

// Counts animation frames in which WebGL drew, from before the page's own scripts run.
function countDrawnFrames() {
  let draws = 0, seen = 0;
  window.plumwickFrames = {all: 0, drawn: 0};
  for (const name of ["drawArrays", "drawElements", "clear"]) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) { draws++; return original.apply(this, args); };
  }
  const tick = () => {
    window.plumwickFrames.all++;
    if (draws !== seen) window.plumwickFrames.drawn++;
    seen = draws;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function measure(browser, page, what) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const before = await metric();
  const cpuBefore = treeCpuSeconds(browser.process().pid);
  const framesBefore = await page.evaluate(() => ({...window.plumwickFrames}));
  const start = Date.now();
  await page.waitForTimeout(span);
  const elapsed = (Date.now() - start) / 1000;
  const after = await metric();
  const cpuAfter = treeCpuSeconds(browser.process().pid);
  const framesAfter = await page.evaluate(() => ({...window.plumwickFrames}));
  const drawn = (framesAfter.drawn - framesBefore.drawn) / elapsed;
  const ticks = (framesAfter.all - framesBefore.all) / elapsed;
  const mainThread = 100 * (after.TaskDuration - before.TaskDuration) / elapsed;
  const cores = (cpuAfter - cpuBefore) / elapsed;
  console.log(`${what}: ${drawn.toFixed(1)} frames drawn a second (of ${ticks.toFixed(1)} animation frames), ` +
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
} finally {
  await browser.close();
  server.close();
}
