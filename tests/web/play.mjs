// Plays the browser build in a real browser: headless chromium (WebGL2 on its software renderer)
// with a phone's screen and touch. The page boots to the menu, a touch on the first level's
// picture starts it, the autoplayer (?autoplay=platform: its touches are DOM touch events on
// the canvas, as a finger's are) finishes it, and after a reload the menu shows the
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
  await page.goto(url + "?autoplay=platform");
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
  check(log.lines.some((l) => /through the platform's own touch events/.test(l)) &&
        log.lines.filter((l) => /OnBeginDrag/.test(l)).length > 0,
        "the autoplayer's touches are the page's touch events, and they drag the pieces");
  await page.waitForFunction(() => document.documentElement.dataset.plumwick === "stopped", null, {timeout: BOOT});
  check(await page.evaluate(() => document.documentElement.dataset.plumwickExit) === "0",
        "the autoplayer finishes level 1 and the game stops cleanly");
  // The last save reaches the browser's storage in the background.
  await page.waitForFunction(() => !Module.plumwickSync?.running, null, {timeout: BOOT});
  check(log.errors().length === 0, "no errors while playing", log.errors().join("; "));

  // Where the autoplayer found the first slot of the panel, in the canvas's pixels from its
  // bottom-left corner: the same layout is dragged by the browser's own touch input below.
  const dragLine = log.lines.find((l) => /\[Autoplayer\] drag the piece of slot \d+ from \(/.test(l)) || "";
  const slot = (dragLine.match(/from \((\d+), (\d+)\)/) || []).slice(1).map(Number);
  const canvasPixels = size;  // the canvas while the game ran

  // 3. A reload reads the save back: the level counts as passed.
  log.clear();
  await page.goto(url);
  const icon = await log.waitFor(/\[LevelIcon\] Level1: /, BOOT, "the menu after the reload");
  check(!/Closed/.test(icon), "the passed level survives a reload", icon);
  const saved = await page.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile("/save/gameData.json"))));
  check(saved.levelData?.keys?.includes(1), "the save in the browser's storage holds level 1", JSON.stringify(saved));
  check(log.errors().length === 0, "no errors after the reload", log.errors().join("; "));

  // 4. The browser's own touch input (what playwright's touchscreen sends: real touch points,
  // not events made up in the page) picks a piece up and drags it.
  log.clear();
  await page.goto(url + "?level=1&no-ads");
  await log.waitFor(/Loading from blueprint puzzle/, BOOT, "the puzzle of the level");
  await page.waitForTimeout(3000);  // the loading screen fades, the pieces are in the panel
  if (check(slot.length === 2, "the autoplayer named the first slot's place", dragLine)) {
    const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    const at = [box[0] + (slot[0] / canvasPixels[0]) * box[2], box[1] + (1 - slot[1] / canvasPixels[1]) * box[3]];
    const middle = {x: box[0] + box[2] / 2 - 40, y: box[1] + box[3] / 2 - 40, width: 80, height: 80};
    const before = await page.screenshot({clip: middle});
    const cdp = await context.newCDPSession(page);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: at[0], y: at[1]}]});
    for (let i = 1; i <= 10; i++) {
      await page.waitForTimeout(30);
      const p = [at[0] + (box[2] / 2 - at[0]) * i / 10, at[1] + (box[3] / 2 - at[1]) * i / 10];
      await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: [{x: p[0], y: p[1]}]});
    }
    await page.waitForTimeout(500);
    const during = await page.screenshot({clip: middle});
    await page.screenshot({path: join(shots, "drag.png")});
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    check(!before.equals(during), "a real touch drags a piece: it follows the finger to the middle of the screen");
  }

  // 5. An address may set only the page's few flags: anything else stops the game with a message.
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
