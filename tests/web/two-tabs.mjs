// Two tabs of the game on one device: a level finished in one tab reaches the other tab's menu,
// and the save kept in the browser's storage holds the progress of both.
//
//   PLUMWICK_WEB_MODULES=DIR node two-tabs.mjs BUILD_FOLDER     (DIR holds playwright-core, as
//   tests/web/run installs it into BUILD_FOLDER/web-test)
// Ends with "web: N passed, N failed"; prints "web: SKIPPED: ..." only when the browser cannot start.
import {createRequire} from "node:module";
import {join, resolve} from "node:path";
import {serve} from "./serve.mjs";

const [build] = process.argv.slice(2);
const modules = resolve(process.env.PLUMWICK_WEB_MODULES || join(build || ".", "web-test"));
const {chromium} = createRequire(join(modules, "package.json"))("playwright-core");
const BOOT = 180_000, LEVEL = 600_000;  // hang guards only

let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  ok ? passed++ : failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail && !ok ? ": " + detail : ""}`);
}

// Resolves with the first console line of page matching pattern (from now on).
function line(page, pattern, timeout, what) {
  return new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`no "${what}" within ${timeout / 1000} s`)), timeout);
    const listen = (message) => {
      if (!pattern.test(message.text())) return;
      clearTimeout(timer);
      page.off("console", listen);
      done(message.text());
    };
    page.on("console", listen);
  });
}

const {server, url} = await serve(build);
let browser;
try {
  browser = await chromium.launch({
    executablePath: process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
} catch (error) {
  console.log(`web: SKIPPED: the browser cannot start: ${error.message.split("\n")[0]}`);
  server.close();
  process.exit(0);
}

try {
  const context = await browser.newContext({viewport: {width: 844, height: 390}, isMobile: true, hasTouch: true, locale: "en-US"});
  // Tab A waits in the menu.
  const waiting = await context.newPage();
  const aMenu = line(waiting, /Deactivate preloader/, BOOT, "tab A's menu");
  await waiting.goto(url);
  await aMenu;
  // Tab B plays level 1 to its end.
  const playing = await context.newPage();
  const bMenu = line(playing, /Deactivate preloader/, BOOT, "tab B's menu");
  await playing.goto(url + "?autoplay");
  await bMenu;
  await playing.waitForTimeout(1500);
  const aSeesIt = line(waiting, /\[LevelIcon\] Level1: (?!.*Closed)/, LEVEL, "level 1 passed in tab A's menu");
  const finished = line(playing, /\[Autoplayer\] level 1 finished/, LEVEL, "level 1 finished in tab B");
  await playing.touchscreen.tap(422, 187);
  await finished;
  check(!!(await aSeesIt), "tab A's menu shows the level tab B finished");
  await waiting.waitForFunction(() => !Module.plumwickSync?.running, null, {timeout: BOOT});
  const kept = await waiting.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile("/save/gameData.json"))));
  check(kept.levelData?.keys?.includes(1), "tab A's save holds tab B's level", JSON.stringify(kept));
} catch (error) {
  check(false, "the run", error.message);
} finally {
  await browser.close();
  server.close();
}
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
