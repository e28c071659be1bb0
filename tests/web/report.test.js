// The simulator's report.html in the same headless Chromium the browser tests use: a short run of
// real sessions under the demo parameters (their filter check answered by our promotion server),
// then the page opened offline. It must draw its charts without a console message, a page error
// or a request for anything; a screenshot goes to build-web/shots/report.png.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const root = path.resolve(__dirname, "../..");
const volley = path.join(root, "build/volley");
const serverBinary = path.join(root, "build/volley-promo-server");
const shots = path.join(root, "build-web/shots");

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(serverBinary, ["--port", "0", "--root", path.join(root, "assets/promo")],
      { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/on http:\/\/127\.0\.0\.1:(\d+)/);
      if (m && !child.port) {
        child.port = m[1];
        resolve(child);
      }
    });
    child.on("exit", (code) => reject(new Error(`the server stopped (${code}): ${out}`)));
  });
}

test("a simulation's report opens offline with its charts and no console message", async () => {
  assert.ok(fs.existsSync(volley), `${volley} is built by scripts/build.sh`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "volley-report-"));
  const server = await startServer();
  let browser;
  try {
    const demo = fs.readFileSync(path.join(root, "assets/demo/online_params.json"), "utf8");
    const params = path.join(dir, "params.json");
    fs.writeFileSync(params, demo.replaceAll("127.0.0.1:8787", `127.0.0.1:${server.port}`));
    execFileSync(volley, ["--simulate", "4", "--session-minutes", "3", "--report", dir,
      "--online-params", params], { stdio: ["ignore", "ignore", "inherit"] });
    const report = JSON.parse(fs.readFileSync(path.join(dir, "report.json"), "utf8"));
    assert.equal(report.sessions.length, 4);

    browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
      args: ["--headless=new", "--no-sandbox"] });
    const page = await browser.newPage();
    await page.setViewport({ width: 1300, height: 1560 });
    const problems = [];
    page.on("console", (m) => problems.push(`console ${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => problems.push(`page error: ${e}`));
    page.on("request", (r) => {
      if (!r.url().startsWith("file://")) problems.push(`request: ${r.url()}`);
    });
    page.on("requestfailed", (r) => problems.push(`failed: ${r.url()}`));
    await page.goto(`file://${dir}/report.html`, { waitUntil: "load" });
    const charts = await page.$$eval("svg", (all) =>
      all.filter((svg) => svg.getBoundingClientRect().width > 0 && svg.querySelector("rect, path, polyline")).length);
    assert.ok(charts >= 5, `${charts} charts drawn`);
    assert.deepEqual(problems, []);
    fs.mkdirSync(shots, { recursive: true });
    await page.screenshot({ path: path.join(shots, "report.png"), fullPage: true });
  } finally {
    if (browser) await browser.close();
    server.removeAllListeners("exit");
    server.kill("SIGTERM");
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
