// The browser build in a real headless browser: Debian's Chromium driven by puppeteer-core, the
// page and the promotion catalogue served by our promotion server, as `scripts/web.sh --serve`
// does. Run by `scripts/test.sh --web`; screenshots go to build-web/shots/.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const root = path.resolve(__dirname, "../..");
const dist = path.join(root, "build-web/dist");
const shots = path.join(root, "build-web/shots");
const serverBinary = path.join(root, "build/volley-promo-server");
const demo = "online-params=demo/online_params.json";

let browser;
let server;
const servers = new Set();
// No server outlives the run, however it ends.
process.on("exit", () => servers.forEach((child) => child.kill("SIGKILL")));

// A promotion server on a free port, serving the page too; resolves once it listens.
function startServer(extra = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(serverBinary, ["--port", "0", "--root", path.join(root, "assets/promo"),
      "--page", dist, ...extra], { stdio: ["ignore", "pipe", "inherit"] });
    servers.add(child);
    child.on("exit", () => servers.delete(child));
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/on http:\/\/127\.0\.0\.1:(\d+)/);
      if (m && !child.origin) {
        child.origin = `http://127.0.0.1:${m[1]}`;
        resolve(child);
      }
    });
    child.on("exit", (code) => reject(new Error(`the server stopped (${code}): ${out}`)));
  });
}

function stopServer(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.removeAllListeners("exit");
    child.on("exit", () => resolve());
    child.kill("SIGTERM");
  });
}

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await startServer();
  browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--autoplay-policy=no-user-gesture-required"],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await stopServer(server);
});

// A fresh browser profile (its own IndexedDB) with a phone-sized page on the game.
async function openGame(query, { context, origin = server.origin, touch = false } = {}) {
  context = context || (await browser.createBrowserContext());
  const page = await context.newPage();
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, hasTouch: touch,
    isMobile: touch });
  const game = { page, context, errors: [], console: [] };
  page.on("console", (m) => {
    game.console.push(m.text());
    if (m.type() === "error") game.errors.push(m.text());
  });
  page.on("pageerror", (e) => game.errors.push(String(e)));
  const started = Date.now();
  await page.goto(`${origin}/?${query}`);
  await waitFor(game, (s) => find(s, "UIHome/Content/BtnPlay"), 20000);
  game.homeSeconds = (Date.now() - started) / 1000;
  return game;
}

const scene = (game) => game.page.evaluate(() => window.volley.scene());
const find = (objects, suffix) => objects.find((o) => o.path === suffix || o.path.endsWith("/" + suffix));

// Polls the scene until check gives something truthy, and returns it.
async function waitFor(game, check, ms = 10000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    try {
      last = await game.page.evaluate(() => window.volley && window.Module._volley_scene &&
        window.volley.scene());
    } catch (e) {
      last = null;  // the page is loading again
    }
    if (last) {
      const found = check(last);
      if (found) return found;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`not seen within ${ms} ms; errors: ${game.errors.join(" | ")}`);
}

// The page point over the centre of a dumped rect: the 720 x 1280 picture is fitted, centred,
// in the canvas element, and rects have their origin at the bottom left.
async function pagePoint(game, rect) {
  const box = await game.page.$eval("#canvas", (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const s = Math.min(box.w / 720, box.h / 1280);
  const left = box.x + (box.w - 720 * s) / 2, top = box.y + (box.h - 1280 * s) / 2;
  const [x, y, w, h] = rect;
  return { x: left + (x + w / 2) * s, y: top + (1280 - (y - h / 2)) * s };
}

async function tap(game, suffix, ms = 10000) {
  const object = await waitFor(game, (s) => find(s, suffix), ms);
  const p = await pagePoint(game, object.rect);
  await game.page.mouse.click(p.x, p.y);
}

// A test video or interstitial that came up over the screen (the demo parameters show one when
// a menu opens, sooner or later depending on how fast its load was) is closed as a person would,
// once its close button is there, and the gift it paid is taken with OK.
async function closeFullScreenAds(game) {
  const showing = (s) => s.some((o) => /(^|\/)TestAd(Video|Interstitial)$/.test(o.path));
  if (showing(await scene(game))) {
    await tap(game, "BtnAdClose", 40000);
    await waitFor(game, (s) => !showing(s) && s, 10000);
  }
  const gift = (s) => find(s, "Canvas/UITipGetGift");
  if (gift(await scene(game)) || (await waitFor(game, (s) => gift(s), 1000).catch(() => null))) {
    await tap(game, "UITipGetGift/BtnOK");
    await waitFor(game, (s) => !gift(s) && s, 10000);
  }
}

// Taps until the next object shows, as a person taps again when an animated icon took no tap.
// A page drawn by a software GPU on two busy cores can take seconds to open the next screen.
async function tapUntil(game, suffix, next) {
  for (let i = 0; i < 3; i++) {
    await closeFullScreenAds(game);
    await tap(game, suffix);
    try {
      return await waitFor(game, (s) => find(s, next), 10000);
    } catch (e) {
      if (i === 2) throw e;
    }
  }
}

// A drag from the launcher upwards, by touch or by mouse, then release: fires the volley.
async function fire(game, { touch = false } = {}) {
  const from = await pagePoint(game, [360, 200, 0, 0]);
  const to = await pagePoint(game, [300, 700, 0, 0]);
  if (touch) {
    await game.page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 8; i++)
      await game.page.touchscreen.touchMove(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
    await game.page.touchscreen.touchEnd();
  } else {
    await game.page.mouse.move(from.x, from.y);
    await game.page.mouse.down();
    await game.page.mouse.move(to.x, to.y, { steps: 8 });
    await game.page.mouse.up();
  }
}

// The fired balls: the drawn faces of the NewBall objects.
const balls = (objects) => objects.filter((o) => /\/NewBall\/Face$/.test(o.path) && o.rect);

// Balls that are somewhere else than any ball was 250 ms before.
async function ballsMoving(game) {
  const first = new Set(balls(await scene(game)).map((b) => b.rect.join()));
  await new Promise((r) => setTimeout(r, 250));
  return balls(await scene(game)).filter((b) => !first.has(b.rect.join()));
}

async function playing(game) {
  await tap(game, "UIHome/Content/BtnPlay");
  await waitFor(game, (s) => find(s, "UIGame/Score"));
  await new Promise((r) => setTimeout(r, 800));  // the screen's entrance
}

const shot = (game, name) => game.page.screenshot({ path: path.join(shots, name) });

test("the page reaches the home screen with no console error", async () => {
  const game = await openGame("seed=1");
  await new Promise((r) => setTimeout(r, 1500));
  await shot(game, "home.png");
  console.log(`home screen ${game.homeSeconds.toFixed(2)} s after the page was asked for`);
  assert.deepEqual(game.errors, []);
  const button = find(await scene(game), "UIHome/Content/BtnPlay");
  assert.equal(button.rect.length, 4);
  await game.context.close();
});

test("a touch drag and release fires a volley", async () => {
  const game = await openGame("seed=2", { touch: true });
  const object = await waitFor(game, (s) => find(s, "UIHome/Content/BtnPlay"));
  const p = await pagePoint(game, object.rect);
  await game.page.touchscreen.tap(p.x, p.y);
  await waitFor(game, (s) => find(s, "UIGame/Score"));
  await new Promise((r) => setTimeout(r, 800));
  assert.deepEqual(await ballsMoving(game), [], "no ball flies before the shot");
  await fire(game, { touch: true });
  await waitFor(game, () => true, 300);
  const moving = await ballsMoving(game);
  await shot(game, "volley.png");
  assert.ok(moving.length > 0, "balls in flight after the drag");
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a reload keeps the run after a turn has been saved", async () => {
  const game = await openGame("seed=3");
  await playing(game);
  await fire(game);
  // The turn ends when the balls are back and the floor has moved: score 2.
  await waitFor(game, (s) => find(s, "UIGame/Score").text === "2", 20000);
  await new Promise((r) => setTimeout(r, 500));  // the store's copy to IndexedDB
  const before = await scene(game);
  const floor = find(before, "UIGame/Score").text;
  const coins = find(before, "UIGame/Coins") || find(before, "Coins");
  const ballCount = balls(before).length;
  await game.page.reload();
  await waitFor(game, (s) => find(s, "UIHome/Content/BtnPlay"), 20000);
  await playing(game);
  const after = await scene(game);
  assert.equal(find(after, "UIGame/Score").text, floor);
  if (coins) assert.equal((find(after, "UIGame/Coins") || find(after, "Coins")).text, coins.text);
  assert.equal(balls(after).length, ballCount);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("the page hidden and shown again pauses and resumes the volley", async () => {
  const game = await openGame("seed=4");
  await playing(game);
  await fire(game);
  await waitFor(game, () => true, 300);
  assert.ok((await ballsMoving(game)).length > 0, "the volley flies");
  const setHidden = (hidden) => game.page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  // The emulated device's analytics service hears the app's pause and resume.
  const analytics = () => game.page.evaluate(() =>
    FS.readFile("/volley/device/analytics.jsonl", { encoding: "utf8" }));
  await setHidden(true);
  assert.deepEqual(await ballsMoving(game), [], "the background stands still");
  assert.match(await analytics(), /onPause/);
  await setHidden(false);
  assert.ok((await ballsMoving(game)).length > 0, "the volley goes on where it was");
  assert.match(await analytics(), /onPause[^]*onResume/);
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("with the demo parameters the banner and gift icon show and the board opens a store page", async () => {
  const game = await openGame(`seed=5&${demo}`);
  await waitFor(game, (s) => find(s, "TestAdBanner"), 20000);
  await waitFor(game, (s) => find(s, "GiftIcon/Icon"), 20000);
  await shot(game, "demo-home.png");
  await tapUntil(game, "GiftIcon/Icon", "com.torvane.tidetiles/BtnDownload");
  await tapUntil(game, "com.torvane.tidetiles/BtnDownload", "StorePage/AppTitle");
  await new Promise((r) => setTimeout(r, 500));
  await shot(game, "store-page.png");
  assert.equal(find(await scene(game), "StorePage/AppTitle").text, "Tide Tiles");
  assert.deepEqual(game.errors, []);
  await game.context.close();
});

test("a failing fetch leaves the queue moving and the game playing", async () => {
  // The catalogue comes from the page's server; its icons and pictures from a server that has
  // stopped, so each of those fetches fails without an answer.
  const stopped = await startServer();
  const dead = stopped.origin;
  await stopServer(stopped);
  const params = fs.readFileSync(path.join(root, "assets/demo/online_params.json"), "utf8")
    .split("http://127.0.0.1:8787/remote_config/icon/").join(`${dead}/remote_config/icon/`)
    .split("http://127.0.0.1:8787/remote_config/pic/").join(`${dead}/remote_config/pic/`)
    .split("http://127.0.0.1:8787").join("@ORIGIN@")
    // No ads: a video offered on the first screen would take the shot.
    .replace(/"ad_opts": "[^"]*"/, '"ad_opts": "banner_on=0;full_on=0;video_on=0;rewardedvideo_on=0"');
  const game = await openGame(`seed=6&online-params=${encodeURIComponent(params)}`);
  const failed = () => new Set(game.console.filter((l) => l.includes(`AssetDownloader ${dead}/`))
    .map((l) => l.split(" ")[2]));
  await waitFor(game, () => failed().size >= 3, 20000);
  await playing(game);
  await fire(game);
  await waitFor(game, () => true, 300);
  assert.ok((await ballsMoving(game)).length > 0, "the game plays on");
  await shot(game, "failing-fetch.png");
  await waitFor(game, (s) => find(s, "UIGame/Score").text === "2", 20000);
  assert.ok(failed().size >= 3, "the queue went on past each failure");
  // The browser reports each refused connection itself; nothing else may go wrong.
  assert.deepEqual(game.errors.filter((e) => !e.includes("net::ERR_CONNECTION_REFUSED")), []);
  await game.context.close();
});
