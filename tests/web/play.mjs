// Plays the browser build in a real browser: headless chromium (WebGL2 on its software renderer)
// with a phone's screen and touch, as a family would meet it:
//   1. A first visit whose download stalls, then fails, shows the grown-up a message in the
//      browser's language with a retry button, and the retry starts the game.
//   1b. With the levels' files held back, the menu is touchable after at most 5 MB, and a level
//      tapped at once waits behind its curtain and plays once they came.
//   2. A first visit boots to the menu and leaves the game's files in the page's offline copy; a
//      hidden tab makes no sound at all (no audio callbacks) and gets it back when seen; a phone
//      turned upright gets the "turn me" picture.
//   3. With no network at all, the page starts again, a touch on the first level's picture starts
//      it (and the whole screen), hiding the tab pauses it behind its pause screen, and the
//      autoplayer (?autoplay=platform: its touches are DOM touch events on the canvas, as a
//      finger's are) plays it to the end once it is resumed; after a reload (still offline) the
//      menu shows the level as passed from the save kept in the browser's storage, and the
//      browser's own touch input drags a piece.
//   4. Back online, a new build on the server is picked up at the next start, and the old build's
//      copy is gone.
//   5. A lost drawing context shows the waiting picture and the game starts again when it comes back.
//   6. An address may set only the page's few flags.
// Screenshots of the menu, the level, the pause screen, the "turn me" picture and the download
// message are written as PNG files.
//
//   node play.mjs BUILD_FOLDER SCREENSHOT_FOLDER      (tests/web/run sets it up)
// Ends with "web: N passed, N failed"; prints "web: SKIPPED: ..." and exits 0 only when the
// browser itself cannot start.
import {createRequire} from "node:module";
import {cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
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

// Makes the page believe its tab went to the background (or came back), as a browser tells it.
function setTabHidden(page, hidden) {
  return page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", {value: hidden, configurable: true});
    Object.defineProperty(document, "visibilityState", {value: hidden ? "hidden" : "visible", configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// How many times the browser asked the game's sound for samples in `ms` milliseconds.
function audioCallbacks(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    const node = Module.SDL2?.audio?.scriptProcessorNode;
    if (!node) return done(-1);
    const original = node.onaudioprocess;
    let count = 0;
    node.onaudioprocess = (event) => { count++; return original.call(node, event); };
    setTimeout(() => { node.onaudioprocess = original; done(count); }, ms);
  }), ms);
}

async function bootToMenu(page, log, address) {
  await page.goto(address);
  await log.waitFor(/Switching state from Logo to Menu/, BOOT, "the menu");
  await log.waitFor(/Deactivate preloader/, BOOT, "the menu shown");
}

// The offline copy is complete: the worker controls the page and its cache holds every file.
function offlineCopyReady(page) {
  return page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith("plumwick-"));
    if (names.length !== 1) return false;
    const kept = await (await caches.open(names[0])).keys();
    const build = await (await fetch("plumwick-build.json")).json();
    return kept.length === Object.keys(build.sizes).length + 1;
  }, null, {timeout: BOOT, polling: 500});
}

const {server, url, stall, serveFolder, sent} = await serve(build);
let browser;
try {
  // WebGL2 on SwiftShader, chromium's software renderer; only root (CI) needs the sandbox off.
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await chromium.launch({executablePath: process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium", headless: true, args});
} catch (error) {
  console.log(`web: SKIPPED: the browser cannot start: ${error.message.split("\n")[0]}`);
  server.close();
  process.exit(0);
}

const newBuild = mkdtempSync(join(tmpdir(), "plumwick-web-new-build-"));
// A phone held sideways: touch only, no mouse, a small CSS viewport on a dense screen.
const phone = {viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
try {
  // 1. A download that stalls, then fails: the message and the retry, in German.
  {
    const context = await browser.newContext({...phone, locale: "de-DE"});
    await context.addInitScript(() => { window.plumwickStallSeconds = 2; });
    const page = await context.newPage();
    const log = new Console(page);
    stall.files.add("plumwick.data");
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.plumwick === "download-failed", null, {timeout: BOOT});
    const shown = await page.evaluate(() => [document.getElementById("problem").textContent,
                                             getComputedStyle(document.getElementById("retry")).display,
                                             document.getElementById("retry").textContent]);
    check(/Internetverbindung/.test(shown[0]) && shown[1] !== "none" && shown[2] === "Noch einmal",
          "a stalled download shows the grown-up a message and a retry button in the browser's language", String(shown));
    await page.screenshot({path: join(shots, "download-stalled.png")});
    stall.files.delete("plumwick.data");
    stall.fail.add("plumwick.data");
    await page.touchscreen.tap(...await center(page, "#retry"));
    await page.waitForFunction(() => document.documentElement.dataset.plumwick === "download-failed", null, {timeout: BOOT});
    check(true, "a failed download shows the message again");
    stall.fail.delete("plumwick.data");
    await page.touchscreen.tap(...await center(page, "#retry"));
    await log.waitFor(/First frame shown/, BOOT, "the first frame after the retry");
    check(!log.errors().length, "the retry starts the game", log.errors().join("; "));
    await context.close();
  }

  // 1b. The levels' files come after the menu: with them held back, the menu is touchable after
  // what it needs alone, and a level tapped at once waits behind its curtain, then plays.
  {
    const context = await browser.newContext({...phone, locale: "en-US"});
    await context.addInitScript(() => { window.plumwickStallSeconds = 2; });
    const page = await context.newPage();
    const log = new Console(page);
    stall.files.add("levels.data");
    sent.bytes = 0;
    await bootToMenu(page, log, url + "?autoplay=platform");
    const bytesToMenu = sent.bytes;
    console.log(`web: a first visit's bytes (compressed) until the menu is touchable: ${(bytesToMenu / 1e6).toFixed(2)} MB`);
    check(bytesToMenu <= 5e6, "a first visit's menu is touchable after at most 5 MB", `${bytesToMenu} bytes`);
    await page.waitForTimeout(1500);  // the strip settles
    await page.touchscreen.tap(422, 187);
    await log.waitFor(/Waiting behind the curtain for the levels' files/, BOOT, "the level waiting for its files");
    stall.files.delete("levels.data");
    await log.waitFor(/\[LateContent\] the levels' files arrived/, BOOT, "the levels' files after the retry");
    await log.waitFor(/\[Autoplayer\] level 1: the puzzle is dealt/, LEVEL, "the waiting level's puzzle dealt");
    check(!log.errors().length, "a level tapped before its files came plays once they are in", log.errors().join("; "));
    await context.close();
  }

  const context = await browser.newContext({...phone, locale: "en-US"});
  const page = await context.newPage();
  const log = new Console(page);

  // 2. The first visit boots to the menu and leaves the offline copy.
  sent.bytes = 0;
  const opened = Date.now();
  await page.goto(url + "?autoplay=platform");
  await log.waitFor(/First frame shown/, BOOT, "the first frame");
  const toFirstFrame = (Date.now() - opened) / 1000;
  const bytesToFirstFrame = sent.bytes;
  await log.waitFor(/Switching state from Logo to Menu/, BOOT, "the menu");
  await log.waitFor(/Deactivate preloader/, BOOT, "the menu shown");
  const toMenu = (Date.now() - opened) / 1000;
  const bytesToMenu = sent.bytes;
  console.log(`web: from opening the page to its first frame ${toFirstFrame.toFixed(1)} s, to the menu ${toMenu.toFixed(1)} s`);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(size[0] === 844 * 2 && size[1] === 390 * 2, "the canvas fills the screen at its pixel density", String(size));
  await offlineCopyReady(page);
  check(true, "the first visit leaves the game's files in the offline copy");
  console.log(`web: a first visit's bytes (compressed): ${(bytesToFirstFrame / 1e6).toFixed(2)} MB until the first frame, ` +
              `${(bytesToMenu / 1e6).toFixed(2)} MB until the menu (on this fast line the levels' files and the other voices come meanwhile), ` +
              `${(sent.bytes / 1e6).toFixed(2)} MB with the rest and the offline copy`);
  // The device language's spoken names came with the game, the others after it started.
  await page.waitForFunction(() => document.documentElement.dataset.plumwickVoices === "all", null, {timeout: BOOT});
  check(await page.evaluate(() => ["English", "German", "Japanese"].every((language) =>
          Module.FS.readdir("/content/build/resources/Voices/" + language).includes("Cat.ogg"))),
        "every language's spoken names reach the game");

  // A hidden tab is silent: the browser does not even ask for samples; seen again, it sounds.
  await page.evaluate(() => Module.SDL2?.audioContext?.resume());
  const heard = await audioCallbacks(page, 1000);
  await setTabHidden(page, true);
  await log.waitFor(/The game is hidden/, BOOT, "the game told it is hidden");
  const hiddenCallbacks = await audioCallbacks(page, 1500);
  console.log(`web: audio callbacks in a second: ${heard} seen, ${(hiddenCallbacks / 1.5).toFixed(1)} hidden`);
  check(heard > 0 && hiddenCallbacks === 0, "a hidden tab asks the game for no sound at all", `${heard} seen, ${hiddenCallbacks} hidden`);
  await setTabHidden(page, false);
  await log.waitFor(/The game is seen again/, BOOT, "the game told it is seen");
  check(await audioCallbacks(page, 1000) > 0, "the sound comes back when the tab is seen again");

  // Headless chromium lets sound start untouched; a phone's browser holds it suspended until the
  // first touch, and so the test does from here.
  check(await page.evaluate(async () => {
    const context = Module.SDL2?.audioContext;
    if (context) await context.suspend();
    return context?.state;
  }) === "suspended", "the game's sound waits for a touch");
  await page.waitForTimeout(1500);  // the strip settles and the title shows
  await page.screenshot({path: join(shots, "menu.png")});

  // A phone turned upright: the "turn me" picture over the paused game, gone when turned back.
  log.clear();
  await page.setViewportSize({width: 390, height: 844});
  await log.waitFor(/The game is hidden/, BOOT, "the game paused under the turn picture");
  check(await page.evaluate(() => !document.getElementById("turn").hidden), "a phone held upright shows the turn picture");
  await page.screenshot({path: join(shots, "turn-me.png")});
  log.clear();
  await page.setViewportSize(phone.viewport);
  await log.waitFor(/The game is seen again/, BOOT, "the game back from the turn picture");
  check(await page.evaluate(() => document.getElementById("turn").hidden), "turned back sideways, the game shows again");

  // 3. No network at all: the page starts from its offline copy and plays a level.
  await context.setOffline(true);
  log.clear();
  await bootToMenu(page, log, url + "?autoplay=platform");
  check(await page.evaluate(() => navigator.onLine === false), "the page started with no network");
  await page.waitForTimeout(1500);
  await page.touchscreen.tap(422, 187);
  await log.waitFor(/Switching state from Menu to Game/, BOOT, "the level started by the touch");
  check(await page.evaluate(() => Module.SDL2?.audioContext?.state) === "running", "the first touch starts the sound");
  check(await page.evaluate(() => !!document.fullscreenElement), "on a touch screen the first touch asks for the whole screen");
  await log.waitFor(/\[Autoplayer\] level 1: the puzzle is dealt/, LEVEL, "the puzzle dealt");
  await log.waitFor(/\[Autoplayer\] level 1: stage 1/, LEVEL, "the living picture");
  await page.waitForTimeout(1000);
  await page.screenshot({path: join(shots, "level.png")});
  check(log.lines.some((l) => /through the platform's own touch events/.test(l)) &&
        log.lines.filter((l) => /OnBeginDrag/.test(l)).length > 0,
        "the autoplayer's touches are the page's touch events, and they drag the pieces");
  // Where the autoplayer found the first slot of the panel, in the canvas's pixels from its
  // bottom-left corner: the same layout is dragged by the browser's own touch input below.
  const dragLine = log.lines.find((l) => /\[Autoplayer\] drag the piece of slot \d+ from \(/.test(l)) || "";
  const slot = (dragLine.match(/from \((\d+), (\d+)\)/) || []).slice(1).map(Number);
  const canvasPixels = size;  // the canvas while the game ran
  // Hidden in the middle of the level: it pauses as its pause button does, and shows the pause
  // screen when seen again; its resume button goes on.
  log.clear();
  await setTabHidden(page, true);
  await log.waitFor(/The game is hidden/, BOOT, "the level told it is hidden");
  await setTabHidden(page, false);
  await page.waitForTimeout(1000);
  await page.screenshot({path: join(shots, "level-paused.png")});
  check(log.lines.some((l) => /the level pauses/.test(l)), "a level hidden pauses as its pause button does", log.lines.join(" | "));
  await page.touchscreen.tap(422 + 60, 195);  // the pause screen's resume button, right of the middle
  await log.waitFor(/\[Autoplayer\] level 1 finished/, LEVEL, "the level finished");
  await page.waitForFunction(() => document.documentElement.dataset.plumwick === "stopped", null, {timeout: BOOT});
  check(await page.evaluate(() => document.documentElement.dataset.plumwickExit) === "0",
        "offline, the autoplayer finishes level 1 and the game stops cleanly");
  // The last save reaches the browser's storage in the background.
  await page.waitForFunction(() => !Module.plumwickSync?.running, null, {timeout: BOOT});
  check(log.errors().length === 0, "no errors while playing", log.errors().join("; "));


  // A reload (still offline) reads the save back: the level counts as passed.
  log.clear();
  await page.goto(url);
  const icon = await log.waitFor(/\[LevelIcon\] Level1: /, BOOT, "the menu after the reload");
  check(!/Closed/.test(icon), "the passed level survives a reload", icon);
  const saved = await page.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile("/save/gameData.json"))));
  check(saved.levelData?.keys?.includes(1), "the save in the browser's storage holds level 1", JSON.stringify(saved));
  check(log.errors().length === 0, "no errors after the reload", log.errors().join("; "));

  // The browser's own touch input (what playwright's touchscreen sends: real touch points,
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


  // 4. Back online, a new build is served: the next start runs it, on its own offline copy.
  await context.setOffline(false);
  const oldVersion = await page.evaluate(() => document.documentElement.dataset.plumwickBuild);
  cpSync(build, newBuild, {recursive: true, filter: (f) => !/web-test|CMakeFiles|pack$/.test(f)});
  const html = readFileSync(join(newBuild, "plumwick.html"), "utf8");
  writeFileSync(join(newBuild, "plumwick.html"), html.replace("<head>", '<head>\n<meta name="plumwick-test-build" content="new">'));
  const newVersion = oldVersion + "new";
  for (const f of ["service-worker.js", "plumwick-build.json"]) {
    writeFileSync(join(newBuild, f), readFileSync(join(newBuild, f), "utf8").replace(oldVersion, newVersion));
  }
  serveFolder(newBuild);
  log.clear();
  await bootToMenu(page, log, url);  // still the old build; the new one installs meanwhile
  await page.waitForFunction(async (version) => (await caches.keys()).join() === "plumwick-" + version,
                             newVersion, {timeout: BOOT, polling: 500});
  log.clear();
  await bootToMenu(page, log, url);
  const now = await page.evaluate(async () => [document.documentElement.dataset.plumwickBuild,
                                               !!document.querySelector('meta[name="plumwick-test-build"]'),
                                               (await caches.keys()).filter((n) => n.startsWith("plumwick-"))]);
  check(now[0] === newVersion && now[1], "the next start runs the new build", JSON.stringify(now));
  check(now[2].length === 1 && now[2][0] === "plumwick-" + newVersion, "only the new build's copy is kept", JSON.stringify(now[2]));

  // 5. The drawing taken away and given back.
  log.clear();
  await page.evaluate(() => { window.plumwickLoseContext = Module.ctx.getExtension("WEBGL_lose_context"); window.plumwickLoseContext.loseContext(); });
  await log.waitFor(/The drawing was taken away/, BOOT, "the lost context noticed");
  check(await page.evaluate(() => !document.getElementById("waiting").hidden), "a lost drawing shows the waiting picture");
  await page.evaluate(() => window.plumwickLoseContext.restoreContext());
  await page.waitForEvent("load", {timeout: BOOT});
  log.clear();
  await log.waitFor(/Deactivate preloader/, BOOT, "the menu again after the drawing came back");
  check(log.errors().length === 0, "the game starts again when the drawing comes back", log.errors().join("; "));

  // 6. An address may set only the page's few flags: anything else stops the game with a message.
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
  rmSync(newBuild, {recursive: true, force: true});
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

// The middle of an element, in CSS pixels.
async function center(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}
