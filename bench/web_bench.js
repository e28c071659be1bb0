// Figures of the browser build beside the desktop's: the sizes of what a browser downloads, the
// time from load to the home screen in headless Chromium, and frames per second through a
// volley of 200 balls in the page and in the desktop window (under Xvfb). Each scene is checked
// before it is timed (the home screen shown; the game screen with its 200 balls, some flying).
//   scripts/web.sh && cmake --build build --target volley volley-promo-server
//   NODE_PATH=build-web/node/node_modules node bench/web_bench.js
"use strict";
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const root = path.resolve(__dirname, "..");
const dist = path.join(root, "build-web/dist");
const volley = path.join(root, "build/volley");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const fail = (why) => { console.error(`web_bench: ${why}`); process.exit(1); };

function sizes() {
  for (const name of ["volley.wasm", "volley.data", "volley.js"]) {
    const bytes = fs.readFileSync(path.join(dist, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`${name}: ${(bytes.length / 1e6).toFixed(2)} MB raw, ${(gz / 1e6).toFixed(2)} MB gzipped`);
  }
}

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(root, "build/volley-promo-server"), ["--port", "0", "--root",
      path.join(root, "assets/promo"), "--page", dist], { stdio: ["ignore", "pipe", "inherit"] });
    process.on("exit", () => child.kill("SIGKILL"));
    let out = "";
    child.stdout.on("data", (c) => {
      out += c;
      const m = out.match(/on http:\/\/127\.0\.0\.1:(\d+)/);
      if (m) resolve({ child, origin: `http://127.0.0.1:${m[1]}` });
    });
    child.on("exit", () => reject(new Error("the server stopped")));
  });
}

const hasHome = () => window.volley && window.Module && window.Module._volley_scene &&
  window.volley.scene().some((o) => o.path.endsWith("UIHome/Content/BtnPlay"));

// A save of a run with 200 balls, made by the desktop build, in the journal mode the page's
// SQLite reads.
function saveWith200Balls() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "volley-web-bench-"));
  execFileSync(volley, ["--headless", "--data-dir", dir, "--frames", "130"]);
  const db = path.join(dir, "prefs.sqlite3");
  const user = JSON.stringify({ coins: 40, bestScore: 3, ballNum: 200,
    boardList: [[0, 0, 0, 0, 0, 0, 0], [1, 0, 2, 0, 0, 3, 0]] });
  execFileSync("sqlite3", [db, `UPDATE prefs SET value = '${user}' WHERE key = 'DataUserSave';`,
    "PRAGMA journal_mode=DELETE;"]);
  return dir;
}

// Drag from the launcher upwards and release, in canvas units through the fitted picture.
async function fire(page) {
  const box = await page.$eval("#canvas", (c) => c.getBoundingClientRect().toJSON());
  const s = Math.min(box.width / 720, box.height / 1280);
  const at = (x, y) => [box.left + (box.width - 720 * s) / 2 + x * s,
    box.top + (box.height - 1280 * s) / 2 + (1280 - y) * s];
  await page.mouse.move(...at(360, 300));
  await page.mouse.down();
  await page.mouse.move(...at(200, 700), { steps: 8 });
  await page.mouse.up();
}

async function tapPlay(page) {
  const rect = await page.evaluate(() => window.volley.scene()
    .find((o) => o.path.endsWith("UIHome/Content/BtnPlay")).rect);
  const box = await page.$eval("#canvas", (c) => c.getBoundingClientRect().toJSON());
  const s = Math.min(box.width / 720, box.height / 1280);
  await page.mouse.click(box.left + (box.width - 720 * s) / 2 + (rect[0] + rect[2] / 2) * s,
    box.top + (box.height - 1280 * s) / 2 + (1280 - rect[1] + rect[3] / 2) * s);
}

// The number the launcher shows: the balls of the next volley.
const ballCount = (page) => page.evaluate(() => parseInt(window.volley.scene()
  .find((o) => o.path.endsWith("Player/Ball/BallsNum")).text.replace(/\D/g, ""), 10));

const ballRects = (page) => page.evaluate(() => window.volley.scene()
  .filter((o) => /\/NewBall\/Face$/.test(o.path)).map((o) => o.rect.join()));

async function pageVolley(browser, origin, saved) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 720, height: 1280 });
  const fps = [];
  page.on("console", (m) => { if (m.text().startsWith("fps:")) fps.push(m.text()); });
  await page.goto(`${origin}/?seed=1&print-fps`);
  await page.waitForFunction(hasHome, { timeout: 30000 });
  // The save goes in under the running game, reaches IndexedDB, and the reload reads it.
  const bytes = [...fs.readFileSync(path.join(saved, "prefs.sqlite3"))];
  await page.evaluate((b) => new Promise((resolve) => {
    FS.writeFile("/volley/prefs.sqlite3", new Uint8Array(b));
    FS.syncfs(false, resolve);
  }), bytes);
  await page.reload();
  await page.waitForFunction(hasHome, { timeout: 30000 });
  await tapPlay(page);
  await sleep(1500);
  const count = await ballCount(page);
  if (count !== 200) fail(`the page's launcher holds ${count} balls, not 200`);
  await fire(page);
  await sleep(1000);
  fps.length = 0;
  // The launcher fires one ball after another: some dozens are in the air at once.
  const first = await ballRects(page);
  await sleep(200);
  const second = await ballRects(page);
  const flying = second.filter((r) => !first.includes(r)).length;
  if (flying < 5) fail(`only ${flying} balls fly in the page's volley`);
  console.log(`the page's volley: ${second.length} balls out, ${flying} of them flying`);
  await sleep(12000);
  await context.close();
  return fps;
}

function desktopVolley(saved) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "volley-web-bench-desk-"));
  fs.copyFileSync(path.join(saved, "prefs.sqlite3"), path.join(dir, "prefs.sqlite3"));
  const script = path.join(dir, "v200.txt");
  fs.writeFileSync(script, "2.0 tap BtnPlay\n3.5 drag 360 300 200 700 0.2\n");
  const scene = path.join(dir, "scene.json");
  const out = execFileSync("xvfb-run", ["-a", "-s", "-screen 0 720x1280x24", volley, "--data-dir", dir,
    "--script", script, "--frames", "1200", "--print-fps", "--dump-scene", scene], { encoding: "utf8" });
  const balls = JSON.parse(fs.readFileSync(scene, "utf8")).filter((o) => /\/NewBall\/Face$/.test(o.path));
  // Same save as the page's (its launcher checked at 200); by the end, dozens are out.
  if (balls.length < 20) fail(`the desktop's volley was ${balls.length} balls at its end`);
  return out.split("\n").filter((l) => l.startsWith("fps:")).slice(5);
}

(async () => {
  sizes();
  const { origin } = await startServer();
  const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"] });
  for (let i = 0; i < 3; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2 });
    await page.goto(`${origin}/?seed=1`, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(hasHome, { timeout: 30000, polling: 10 });
    const home = await page.evaluate(() => performance.now());
    console.log(`home screen ${(home / 1000).toFixed(2)} s after the navigation started (fresh profile)`);
    await context.close();
  }
  const saved = saveWith200Balls();
  console.log("the page, 200-ball volley, 720 x 1280:\n  " + (await pageVolley(browser, origin, saved)).join("\n  "));
  await browser.close();
  console.log("the desktop window, same save:\n  " + desktopVolley(saved).join("\n  "));
  process.exit(0);
})().catch((e) => fail(e.stack));
