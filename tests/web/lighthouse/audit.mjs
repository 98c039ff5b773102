// Audits the browser build's page with Lighthouse in Debian's chromium: whether it installs as an
// app (the manifest, its icons, the offline copy), its accessibility and its best practices.
// Prints each category's score and every installability audit that fails, and exits 1 when the
// page does not install or a score is under 90.
//   node audit.mjs BUILD_FOLDER [REPORT.json]      (tests/web/lighthouse/run sets it up)
import {createRequire} from "node:module";
import {writeFileSync} from "node:fs";
import {join} from "node:path";
import {serve} from "../serve.mjs";

const [build, report] = process.argv.slice(2);
const modules = process.env.PLUMWICK_LIGHTHOUSE_MODULES;
if (!build || !modules) {
  console.error("usage: PLUMWICK_LIGHTHOUSE_MODULES=DIR node audit.mjs BUILD_FOLDER [REPORT.json]");
  process.exit(2);
}
const load = createRequire(join(modules, "package.json"));
const {default: lighthouse} = await import(load.resolve("lighthouse"));
const chromeLauncher = await import(load.resolve("chrome-launcher"));

const {server, url} = await serve(build);
const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--no-first-run", "--disable-quic"];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
const chrome = await chromeLauncher.launch({chromePath: process.env.PLUMWICK_CHROMIUM || "/usr/bin/chromium", chromeFlags: flags});
let ok = true;
try {
  const result = await lighthouse(url, {port: chrome.port, output: "json", logLevel: "error",
                                        onlyCategories: ["pwa", "accessibility", "best-practices"]});
  const lhr = result.lhr;
  if (report) writeFileSync(report, result.report);
  for (const [id, category] of Object.entries(lhr.categories)) {
    const score = Math.round(100 * (category.score ?? 0));
    console.log(`lighthouse: ${category.title}: ${score}`);
    if (id !== "pwa" && score < 90) ok = false;
  }
  const installable = lhr.audits["installable-manifest"];
  console.log(`lighthouse: installable: ${installable.score === 1 ? "yes" : "no"}`);
  if (installable.score !== 1) {
    ok = false;
    for (const item of installable.details?.items || []) console.log(`lighthouse:   ${item.reason}`);
  }
  for (const audit of Object.values(lhr.audits)) {
    if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode === "binary")
      console.log(`lighthouse: not passed: ${audit.id} (${audit.title})`);
  }
} finally {
  await chrome.kill();
  server.close();
}
console.log(`lighthouse: ${ok ? "passed" : "FAILED"}`);
process.exit(ok ? 0 : 1);
