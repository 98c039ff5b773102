// Plays the browser build in a real browser: headless chromium (WebGL2 on its software renderer)
// with a phone's screen and touch. The page boots to the menu, a touch on the first level's
// picture starts it, the autoplayer (?autoplay) finishes it, and after a reload the menu shows the
// level as passed from the save kept in the browser's storage. Screenshots of the menu and the
// level are written as menu.png and level.png.
//
//   node play.mjs BUILD_FOLDER SCREENSHOT_FOLDER      (tests/web/run sets it up)
// Ends with "web: N passed, N failed"; prints "web: SKIPPED: ..." and exits 0 only when the
// browser itself cannot start.
import {createRequire} from "node:module";
import {mkdirSync} from "node:fs";
import {join} from "node:path";
import {serve} from "./serve.mjs";

const [build, shots] = process.argv.slice(2);
const modules = process.env.PLUMWICK_WEB_MODULES;
if (!build || !shots || !modules) {
  console.error("usage: PLUMWICK_WEB_MODULES=DIR node play.mjs BUILD_FOLDER SCREENSHOT_FOLDER");
  process.exit(2);
}
const {chromium} = createRequire(join(modules, "package.json"))("playwright-core");
mkdirSync(shots, {recursive: true});

// Hang guards only: the software renderer on a busy machine is slow, and nothing here is timed.
const BOOT = 180_000, LEVEL = 600_000;

let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail && !ok ? ": " + detail : ""}`);
  return ok;
}

// The console lines of a page, and waits for one that matches.
class Console {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on("console", (message) => this.add(message.text()));
    page.on("pageerror", (error) => this.add("PAGE ERROR " + error.message));
  }
  // Forgets the lines seen so far (a reload starts again).
  clear() {
    this.lines = [];
  }
  add(line) {
    this.lines.push(line);
    if (process.env.PLUMWICK_WEB_VERBOSE) console.log("  | " + line);
    // A page error ends every wait at once: the page will not get anywhere after it.
    if (line.startsWith("PAGE ERROR")) this.waiters.forEach((w) => w.fail(new Error(line)));
    this.waiters = this.waiters.filter((w) => !(w.pattern.test(line) && (w.done(line), true)));
  }
  waitFor(pattern, timeout, what) {
    const seen = this.lines.find((l) => pattern.test(l));
    if (seen) return Promise.resolve(seen);
    return new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error(`no "${what}" within ${timeout / 1000} s; last lines:\n  ` +
                                                    this.lines.slice(-15).join("\n  "))), timeout);
      this.waiters.push({pattern, done: (line) => (clearTimeout(timer), done(line)),
                         fail: (error) => (clearTimeout(timer), fail(error))});
    });
  }
  errors() {
    return this.lines.filter((l) => /^E |^PAGE ERROR|Aborted|RuntimeError/.test(l));
  }
}

const {server, url} = await serve(build);
let browser;
try {
  browser = await chromium.launch({
    executablePath: process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // WebGL2 on SwiftShader, chromium's software renderer; root (CI) needs the sandbox off.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
} catch (error) {
  console.log(`web: SKIPPED: the browser cannot start: ${error.message.split("\n")[0]}`);
  server.close();
  process.exit(0);
}

try {
  // A phone held sideways: touch only, no mouse, a small CSS viewport on a dense screen.
  const context = await browser.newContext({
    viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true, locale: "en-US",
  });
  const page = await context.newPage();
  const log = new Console(page);

  // 1. Boot to the menu.
  const opened = Date.now();
  await page.goto(url + "?autoplay");
  await log.waitFor(/First frame shown/, BOOT, "the first frame");
  const toFirstFrame = (Date.now() - opened) / 1000;
  await log.waitFor(/Switching state from Logo to Menu/, BOOT, "the menu");
  await log.waitFor(/Deactivate preloader/, BOOT, "the menu shown");
  const toMenu = (Date.now() - opened) / 1000;
  console.log(`web: from opening the page to its first frame ${toFirstFrame.toFixed(1)} s, to the menu ${toMenu.toFixed(1)} s`);
  check(await page.evaluate(() => !!document.querySelector("#canvas").getContext), "the canvas is there");
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(size[0] === 844 * 2 && size[1] === 390 * 2, "the canvas fills the screen at its pixel density", String(size));
  // Headless chromium lets sound start untouched; a phone's browser holds it suspended until the
  // first touch, and so the test does.
  check(await page.evaluate(async () => {
    const context = Module.SDL2?.audioContext;
    if (context) await context.suspend();
    return context?.state;
  }) === "suspended", "the game's sound waits for a touch");
  await page.waitForTimeout(1500);  // the strip settles and the title shows
  await page.screenshot({path: join(shots, "menu.png")});

  // 2. A touch on the middle picture (the first level) starts it; the autoplayer plays it.
  await page.touchscreen.tap(422, 187);
  await log.waitFor(/Switching state from Menu to Game/, BOOT, "the level started by the touch");
  check(await page.evaluate(() => Module.SDL2?.audioContext?.state) === "running", "the first touch starts the sound");
  await log.waitFor(/\[Autoplayer\] level 1: the puzzle is dealt/, LEVEL, "the puzzle dealt");
  await log.waitFor(/\[Autoplayer\] level 1: stage 1/, LEVEL, "the living picture");
  await page.waitForTimeout(1000);
  await page.screenshot({path: join(shots, "level.png")});
  await log.waitFor(/\[Autoplayer\] level 1 finished/, LEVEL, "the level finished");
  await page.waitForFunction(() => document.documentElement.dataset.plumwick === "stopped", null, {timeout: BOOT});
  check(await page.evaluate(() => document.documentElement.dataset.plumwickExit) === "0",
        "the autoplayer finishes level 1 and the game stops cleanly");
  // The last save reaches the browser's storage in the background.
  await page.waitForFunction(() => !Module.plumwickSync?.running, null, {timeout: BOOT});
  check(log.errors().length === 0, "no errors while playing", log.errors().join("; "));

  // 3. A reload reads the save back: the level counts as passed.
  log.clear();
  await page.goto(url);
  const icon = await log.waitFor(/\[LevelIcon\] Level1: /, BOOT, "the menu after the reload");
  check(!/Closed/.test(icon), "the passed level survives a reload", icon);
  const saved = await page.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile("/save/gameData.json"))));
  check(saved.levelData?.keys?.includes(1), "the save in the browser's storage holds level 1", JSON.stringify(saved));
  check(log.errors().length === 0, "no errors after the reload", log.errors().join("; "));

  // 4. An address may set only the page's few flags: anything else stops the game with a message.
  for (const query of ["?data-dir=/save/elsewhere", "?level=first", "?autoplay=yes"]) {
    await page.goto(url + query);
    await page.waitForFunction(() => document.documentElement.dataset.plumwick === "stopped", null, {timeout: BOOT});
    const shown = await page.evaluate(() => [document.documentElement.dataset.plumwickExit,
                                             document.getElementById("problem").textContent]);
    check(shown[0] === "2" && shown[1] !== "", `the page refuses ${query}`, String(shown));
  }
} catch (error) {
  check(false, "the run", error.message);
} finally {
  await browser.close();
  server.close();
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
