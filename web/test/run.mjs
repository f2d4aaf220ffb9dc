// The browser test of the page (make test-web): the built page (build/web/) served on
// 127.0.0.1 and played in headless Chromium at a phone's viewport, by real touch taps.
// Prints each case, "N passed, N failed" and the budgets; exits 1 when a case fails or a size
// budget is exceeded. The load time is printed against its budget but fails nothing: on a
// shared machine it says more about the neighbours than about the page. Screenshots go to
// build/web-test/.
//
// usage: node web/test/run.mjs [PAGE_FOLDER]   (CHROMIUM names the browser; default: on PATH)
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "../..");
const built = resolve(process.argv[2] || join(repo, "build/web"));
const shots = join(repo, "build/web-test");
const BUDGET = { loadSeconds: 3, firstVisitBytes: 8 * 1024 * 1024, heapBytes: 256 * 1024 * 1024 };
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true,
                isMobile: true };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      try {
        execFileSync("test", ["-x", join(dir, name)]);
        return join(dir, name);
      } catch { /* not here */ }
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

// The page's server root: a copy of the built page, so a case can publish an update into it.
const root = mkdtempSync(join(tmpdir(), "acre-web-test-"));
cpSync(built, root, { recursive: true });
const server = await serve(root);
// The server compresses each file once, as one with precompressed files would; not on the clock.
for (const file of ["", "acre.js", "acre.wasm", "acre.data"]) await (await fetch(server.url + file)).arrayBuffer();
server.counter.bytes = 0;
mkdirSync(shots, { recursive: true });
const browser = await chromium.launch({
  executablePath: findChromium(),
  // This machine's network is closed: no background connections of the browser's own.
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"],
});

class Failure extends Error {}
function check(ok, what) {
  if (!ok) throw new Failure(what);
}

// A page of its own browser context (its own storage), with the console kept for a failure.
// `before` readies the page before it loads (an emulated screen).
async function open(context, query = "", before = async () => {}) {
  const page = await context.newPage();
  page.log = [];
  page.on("console", (m) => page.log.push(m.text()));
  page.on("pageerror", (e) => page.log.push("page error: " + e.message));
  await before(page);
  await load(page, () => page.goto(server.url + query));
  loads.push(page.loadSeconds);
  return page;
}

// Loads (or reloads) and waits for the main screen: the seconds from the navigation's start
// to the first frame drawn after the main screen opened.
async function load(page, navigate) {
  await navigate();
  await page.waitForFunction(() => window.acre && Module.calledRun &&
    window.acre.run(["windows"])[0].split(" ").includes("MainGame"), null,
    { polling: 10, timeout: 20000 });
  page.loadSeconds = await page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() / 1000)))));
}

// Play-script lines; a failing line fails the case with its error.
async function play(page, ...lines) {
  const out = await page.evaluate((l) => window.acre.run(l), lines);
  const failed = out.find((line) => /^line \d+: /.test(line));
  check(!failed, `${lines.join(" / ")}: ${failed}`);
  return out;
}
const value = async (page, line) => (await play(page, line))[0].split(" ").slice(2).join(" ");
const windows = async (page) => (await play(page, "windows"))[0].split(" ").slice(1);

// An object's place on the screen, in CSS pixels, from its place in design units.
async function screenBox(page, path) {
  const [, , x, y, w, h] = (await play(page, `where ${path}`))[0].split(" ").map(Number);
  const [, , rx, ry] = (await play(page, "where root"))[0].split(" ").map(Number);
  const canvas = await page.locator("canvas").boundingBox();
  const scale = canvas.width / (2 * rx);
  check(Math.abs(canvas.height / (2 * ry) - scale) < 0.01, "the canvas does not keep the design's shape");
  return { x: canvas.x + x * scale, y: canvas.y + y * scale, w: w * scale, h: h * scale };
}
// A real touch tap at the centre of an object (or at a point of it), then a few frames.
async function touch(page, path, at = (b) => [b.x, b.y]) {
  const [x, y] = at(await screenBox(page, path));
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(100);
}
async function waitUntil(page, what, test, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await test()) return;
    check(Date.now() < end, `waited ${seconds} s for ${what}`);
    await page.waitForTimeout(100);
  }
}

// The tutorial by touch at the hand: the hand's fingertip is the top of its left half, on the
// button it points at. Leaves the tutorial's order popup closed.
async function tutorial(page) {
  for (const step of ["sow", "speed up", "harvest"]) {
    check((await windows(page)).includes("GuideLayer"), `the tutorial is gone before "${step}"`);
    await touch(page, "GuideLayer/handPoint", (b) => [b.x - b.w / 4, b.y - b.h / 2 - 4]);
    await page.waitForTimeout(1100);
  }
  await waitUntil(page, "the first order's popup", async () =>
    (await windows(page)).includes("GuideTanchuang"));
  await touch(page, "GuideTanchuang/btn_1");
  await waitUntil(page, "the popup to close", async () =>
    !(await windows(page)).includes("GuideTanchuang"));
  check(await value(page, "record guide") === "3", "the tutorial did not end");
}

const budgets = {};
// Every case opens the page in a fresh context, a first visit each time: the budget takes the
// median, as one load on a machine shared with other work can be slow by chance.
const loads = [];
const cases = [
  ["the tutorial by touch taps at the hand, then a reload keeps the record", async (context) => {
    const page = await open(context);
    budgets.firstVisitBytes = server.counter.bytes;
    await page.screenshot({ path: join(shots, "tutorial-start.png") });
    await tutorial(page);
    const coins = await value(page, "text MainGame/n3/n3");
    const order = await value(page, "text MainGame/n1/txt_dingdan");
    await page.screenshot({ path: join(shots, "tutorial-done.png") });
    await page.evaluate(() => window.acre.saved());
    await load(page, () => page.reload());
    check(!(await windows(page)).includes("GuideLayer"), "the tutorial came back after the reload");
    check(await value(page, "record guide") === "3", "the record's tutorial step was lost");
    check(await value(page, "text MainGame/n3/n3") === coins, "the coins were lost");
    check(await value(page, "text MainGame/n1/txt_dingdan") === order, "the order chain was lost");
  }],
  ["a spin of the wheel, and a rewarded video through the built-in host", async (context) => {
    const page = await open(context, "?seed=1");
    await tutorial(page);
    await touch(page, "MainGame/n10");
    await waitUntil(page, "the wheel", async () => (await windows(page)).includes("Zhuanpan"));
    const tickets = await value(page, "text Zhuanpan/n21");
    await touch(page, "Zhuanpan/n19");
    await waitUntil(page, "the reward popup", async () =>
      (await windows(page)).includes("Tanchuang3"), 15);
    await page.screenshot({ path: join(shots, "wheel-reward.png") });
    check(await value(page, "text Zhuanpan/n21") !== tickets, "the spin took no ticket");
    await touch(page, "Tanchuang3/n4");
    await waitUntil(page, "the reward popup to close", async () =>
      !(await windows(page)).includes("Tanchuang3"));
    // The rain cloud's video: the host's countdown panel, skipped by touch, pays the reward.
    await page.keyboard.press("Escape");
    await waitUntil(page, "the wheel to close", async () => !(await windows(page)).includes("Zhuanpan"));
    const views = await value(page, "record usePlantAdNumTab");
    await touch(page, "MainGame/n19");
    await waitUntil(page, "the cloud's offer", async () => (await windows(page)).includes("Tanchuang"));
    await touch(page, "Tanchuang/n2");
    await waitUntil(page, "the host's video", async () =>
      await value(page, "visible root/hostSim/video") === "true");
    await page.screenshot({ path: join(shots, "host-video.png") });
    await touch(page, "root/hostSim/video/skip");
    await waitUntil(page, "the video's reward", async () =>
      await value(page, "record usePlantAdNumTab") !== views);
  }],
  ["a WebGL context lost in the background comes back drawn and answering touch", async (context) => {
    const page = await open(context);
    await page.waitForTimeout(800);  // the loading view fades out first
    const before = await page.screenshot();
    check(await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
      window.acreContext = gl && gl.getExtension("WEBGL_lose_context");
      if (window.acreContext) window.acreContext.loseContext();
      return !!window.acreContext;
    }), "the browser cannot lose a WebGL context on purpose");
    await page.waitForTimeout(300);
    await page.evaluate(() => window.acreContext.restoreContext());
    await waitUntil(page, "the renderer to be made again", async () =>
      page.log.some((line) => line.includes("made again after the device was lost")));
    await page.waitForTimeout(300);
    // A canvas that stopped drawing is one colour: a PNG of a few KB, not the screen's.
    const after = await page.screenshot({ path: join(shots, "context-restored.png") });
    check(after.length > before.length * 0.8,
          `the screen after the restore is bare: ${after.length} bytes of PNG, ${before.length} before`);
    await tutorial(page);
  }],
  ["a still main screen makes no GL draw in a second", async (context) => {
    await context.addInitScript(() => {
      window.glDraws = 0;
      for (const gl of [WebGLRenderingContext, WebGL2RenderingContext]) {
        for (const name of ["drawArrays", "drawElements"]) {
          const draw = gl.prototype[name];
          gl.prototype[name] = function (...args) { window.glDraws++; return draw.apply(this, args); };
        }
      }
    });
    const page = await open(context);
    await page.waitForTimeout(1500);  // the loading view's fade is over
    const before = await page.evaluate(() => window.glDraws);
    await page.waitForTimeout(1000);
    const still = (await page.evaluate(() => window.glDraws)) - before;
    check(before > 0 && still === 0, `${still} GL draws in a second of a still main screen`);
  }],
  ["a turned phone: the canvas follows the page, a pixel for each of the screen's", async (context) => {
    const page = await open(context);
    const pixels = () => page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return [canvas.width, canvas.height, canvas.getBoundingClientRect().width];
    });
    const fits = async (what) => {
      const [w, h, css] = await pixels();
      // Three device pixels a CSS pixel, as the phone's screen has (the CSS box is rounded).
      check(Math.abs(w - css * 3) <= 3 && h > 0, `${what}: ${w}x${h} pixels on ${css} CSS pixels`);
    };
    await fits("upright");
    await page.setViewportSize({ width: 640, height: 360 });
    await waitUntil(page, "the canvas to follow the turn", async () => (await pixels())[0] < 700);
    await fits("turned");
    await page.screenshot({ path: join(shots, "turned.png") });
    await page.setViewportSize(PHONE.viewport);
    await waitUntil(page, "the canvas to follow the turn back", async () => (await pixels())[0] > 1000);
    await fits("upright again");
    await tutorial(page);  // touches still land where they are aimed
  }],
  ["a notched phone: the game lies between the notch and the home bar, and touch lands", async (context) => {
    // CSS pixels of the screen's top and bottom that the phone keeps, as a notched one does
    const top = 47, bottom = 34;
    const page = await open(context, "", async (p) => {
      const cdp = await context.newCDPSession(p);
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top, bottom } });
    });
    const main = await screenBox(page, "MainGame");
    const canvas = await page.locator("canvas").boundingBox();
    check(Math.abs(main.y - main.h / 2 - canvas.y - top) < 1.5,
          `the main screen starts ${main.y - main.h / 2 - canvas.y} CSS pixels down, not ${top}`);
    const free = page.viewportSize().height - (canvas.y + canvas.height);
    check(Math.abs(free - bottom) < 1.5 && canvas.y < 0.5,
          `the game lies from ${canvas.y} to ${free} CSS pixels above the bottom, not 0 to ${bottom}`);
    await page.screenshot({ path: join(shots, "notch.png") });
    await tutorial(page);
  }],
  ["a hidden page plays no sound, and plays again when it shows", async (context) => {
    const page = await open(context);
    await tutorial(page);  // touches: the browser lets the page's sound start
    const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext &&
      Module.SDL2.audioContext.state);
    await waitUntil(page, "the sound to run", async () => await audio() === "running");
    const show = (state) => page.evaluate((s) => {
      Object.defineProperty(document, "visibilityState", { value: s, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, state);
    await show("hidden");
    await waitUntil(page, "the sound to stop", async () => await audio() === "suspended");
    await show("visible");
    await waitUntil(page, "the sound to run again", async () => await audio() === "running");
  }],
  ["Back closes a popup: Escape, and the browser's back when embedded", async (context) => {
    const page = await open(context);
    await tutorial(page);
    await touch(page, "MainGame/n1");
    await waitUntil(page, "the order window", async () => (await windows(page)).length > 1);
    const opened = (await windows(page)).at(-1);
    await page.keyboard.press("Escape");
    await waitUntil(page, "Escape to close " + opened, async () =>
      !(await windows(page)).includes(opened));
    await page.evaluate(() => window.acre.saved());
    await page.close();
    // Embedded in a frame, the browser's own back is the back key.
    const frameHost = await context.newPage();
    frameHost.log = [];
    frameHost.on("console", (m) => frameHost.log.push(m.text()));
    // A host page of the same site: a frame of another site has no storage of its own here.
    writeFileSync(join(root, "embed.html"),
                  '<iframe src="./" style="width:360px;height:640px;border:0"></iframe>');
    await frameHost.goto(server.url + "embed.html");
    const frame = await (await frameHost.waitForSelector("iframe")).contentFrame();
    await frame.waitForFunction(() => window.acre && Module.calledRun &&
      window.acre.run(["windows"])[0].includes("MainGame"), null, { timeout: 20000 });
    // The loading view fades out over the screen for half a second first.
    const opening = await frame.evaluate(() => window.acre.run(["wait 1", "tap MainGame/n1", "wait 0.5", "windows"]));
    check(!opening.some((line) => /^line \d+: /.test(line)), "in the frame: " + opening.join(" "));
    const inFrame = async () => (await frame.evaluate(() => window.acre.run(["windows"])))[0];
    check((await inFrame()).split(" ").length > 2, "the order window did not open in the frame");
    await frame.evaluate(() => history.back());
    await waitUntil(frameHost, "the browser's back to close the window", async () =>
      (await inFrame()).split(" ").length === 2);
  }],
  ["an update from the page's own server, made by acre-publish", async (context) => {
    // The first order renamed in a newer resource version: a compiled table in the update.
    const work = mkdtempSync(join(tmpdir(), "acre-web-update-"));
    const csv = readFileSync(join(repo, "data/tables/Farm_Duty.csv"), "utf8")
      .replace("新手第一单", "新手订单");
    writeFileSync(join(work, "Farm_Duty.csv"), csv);
    mkdirSync(join(work, "tree/res/config"), { recursive: true });
    const tools = join(repo, "build/release/tools");
    execFileSync(join(tools, "acre-tables/acre-tables"),
                 ["compile", join(work, "Farm_Duty.csv"), join(work, "tree/res/config/Farm_Duty.bin")]);
    writeFileSync(join(work, "rules"), "* 0\n");
    execFileSync(join(tools, "acre-publish/acre-publish"),
                 ["--tree", join(work, "tree"), "--version", "0.0.0.1", "--out", join(root, "server"),
                  "--rules", join(work, "rules"), "--app-version", "0.1.0",
                  "--resources", server.url + "server"]);
    rmSync(work, { recursive: true });
    try {
      const page = await open(context);
      check(await value(page, "text MainGame/n1/txt_dingdan") === "新手订单",
            "the update's order name is not shown");
    } finally {
      cpSync(join(built, "server"), join(root, "server"), { recursive: true });
    }
  }],
  ["a scripted day with an embedding host keeps the heap in its budget", async (context) => {
    // A host app's page around the game (docs/host-bridge.md), answering at once as the
    // desktop's loop-back does.
    await context.addInitScript(() => {
      const actions = { initSdk: "initsdk", showRewardVideoAd: "RewardVideoAd",
                        showAInterstitial: "ShowAInterstitial" };
      window.hostCalls = [];
      window.acreHost = {
        call(method, argsJson) {
          window.hostCalls.push([method, JSON.parse(argsJson)]);
          window.acre.hostAnswer({ msg: "OK", ret: 0, action: actions[method] || method });
        },
      };
    });
    const page = await open(context, "?clock=1767225600&seed=6");
    const lines = readFileSync(join(here, "day.play"), "utf8").split("\n")
      .filter((l) => l.trim() && !l.startsWith("#"));
    await play(page, ...lines);
    const calls = await page.evaluate(() => window.hostCalls.map(([method]) => method));
    check(calls.includes("showRewardVideoAd") && calls.includes("CGGameInfo"),
          "the day's videos and uploads did not reach the embedding host: " + calls.join(" "));
    budgets.heapBytes = await page.evaluate(() => Module.HEAP8.length);
    await page.screenshot({ path: join(shots, "day-end.png") });
  }],
];

let passed = 0, failed = 0;
for (const [name, run] of cases) {
  const context = await browser.newContext(PHONE);
  try {
    await run(context);
    passed++;
    console.log(`ok      ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAILED  ${name}: ${e.message}`);
    for (const p of context.pages()) {
      await p.screenshot({ path: join(shots, "failed.png") }).catch(() => {});
      console.log((p.log || []).slice(-30).map((l) => "    " + l).join("\n"));
    }
  } finally {
    await context.close();
  }
}
await browser.close();
await server.close();
rmSync(root, { recursive: true });

console.log(`${passed} passed, ${failed} failed`);
if (loads.length) {
  budgets.loadSeconds = [...loads].sort((a, b) => a - b)[Math.floor(loads.length / 2)];
  console.log(`loads of the page in fresh contexts: ${loads.map((s) => s.toFixed(2)).join(" ")} s`);
}
const mb = (n) => (n / 1024 / 1024).toFixed(1) + " MB";
// [what, measured, budget, format, whether going over fails the run]
const rows = [
  ["page load to the first drawn main screen (median)", budgets.loadSeconds, BUDGET.loadSeconds, (s) => s.toFixed(2) + " s", false],
  ["bytes of a first visit (gzip)", budgets.firstVisitBytes, BUDGET.firstVisitBytes, mb, true],
  ["wasm heap after a scripted day", budgets.heapBytes, BUDGET.heapBytes, mb, true],
];
let over = false;
for (const [what, got, limit, show, gates] of rows) {
  const verdict = got === undefined ? "not measured" : got <= limit ? "within" : "OVER";
  if (gates) over ||= verdict !== "within";
  console.log(`budget: ${what}: ${got === undefined ? "-" : show(got)} (at most ${show(limit)}, ${verdict})`);
}
process.exit(failed > 0 || over ? 1 : 0);
