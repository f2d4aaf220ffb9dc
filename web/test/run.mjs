// The browser test of the page (make test-web): the built page (build/web/) served on
// 127.0.0.1 and played in headless Chromium at a phone's viewport, by real touch taps.
// Prints each case, "N passed, N failed" and the budgets; exits 1 when a case fails (a lost
// record, a page that stops answering) or a size or loss budget is exceeded. Times are printed
// against their budgets but fail nothing: on a shared machine they say more about the
// neighbours than about the page. Screenshots go to build/web-test/.
//
// usage: node web/test/run.mjs [PAGE_FOLDER]   (CHROMIUM names the browser; default: on PATH;
// CASES=regex runs only the cases whose names match)
import { execFileSync, spawn } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, "../..");
const built = resolve(process.argv[2] || join(repo, "build/web"));
const shots = join(repo, "build/web-test");
const BUDGET = { loadSeconds: 2, firstVisitBytes: 1.5 * 1000 * 1000, heapBytes: 256 * 1024 * 1024,
                 writeBackMs: 100, storedBytes: 2 * 1024 * 1024, slowPictureSeconds: 1,
                 slowMainSeconds: 8 };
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

// The README's server (scripts/serve-web) on a free port, and the bytes of the bodies it has
// sent, from its log.
async function serve(folder) {
  const child = spawn(join(repo, "scripts/serve-web"), [folder, "0"], { stdio: ["ignore", "pipe", "pipe"] });
  const counter = { bytes: 0 };
  createInterface({ input: child.stderr }).on("line", (line) => {
    const m = /"GET [^"]*" 200 (\d+)$/.exec(line);
    if (m) counter.bytes += Number(m[1]);
  });
  const port = await new Promise((resolve, reject) => {
    createInterface({ input: child.stdout }).on("line", (line) => {
      const m = / on port (\d+)$/.exec(line);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error(`scripts/serve-web ended (${code})`)));
  });
  return { url: `http://127.0.0.1:${port}/`, counter, close: () => child.kill() };
}

// The page's server root: a copy of the built page, so a case can publish an update into it.
const root = mkdtempSync(join(tmpdir(), "acre-web-test-"));
cpSync(built, root, { recursive: true, preserveTimestamps: true });
const server = await serve(root);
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
  const bytes = server.counter.bytes;
  await load(page, () => page.goto(server.url + query));
  loads.push(page.loadSeconds);
  if (budgets.firstVisitBytes === undefined) {
    // The whole first visit: the music comes after the main screen.
    const atMain = server.counter.bytes - bytes;
    await page.evaluate(() => Module.acreMusic);
    check(!page.log.some((line) => line.startsWith("acre: no music")), "the music did not arrive");
    budgets.firstVisitBytes = server.counter.bytes - bytes;
    console.log(`        first visit: ${atMain} bytes by the first drawn main screen, ` +
                `${budgets.firstVisitBytes} with the music (fetched once the game runs)`);
  }
  return page;
}

// Loads (or reloads) and waits for the main screen: the seconds from the navigation's start
// to the first frame drawn after the main screen opened.
async function load(page, navigate, seconds = 20) {
  await navigate();
  await page.waitForFunction(() => window.acre && Module.calledRun &&
    window.acre.run(["windows"])[0].split(" ").includes("MainGame"), null,
    { polling: 10, timeout: seconds * 1000 });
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
// button it points at. Leaves the tutorial's order popup closed. Goes on from the step the
// record has reached.
async function tutorial(page) {
  const done = Number(await value(page, "record guide"));
  const steps = ["sow", "speed up", "harvest"];
  for (let taken = done; taken < steps.length; ++taken) {
    const step = steps[taken];
    check((await windows(page)).includes("GuideLayer"), `the tutorial is gone before "${step}"`);
    // A tap the tutorial ignores (its frame still showing after the step before, on a slow
    // machine) is tapped again; a step taken is seen in the record, not assumed from a wait.
    for (let tries = 0; Number(await value(page, "record guide")) <= taken; ++tries) {
      check(tries < 5, `the tutorial's "${step}" step was not taken after ${tries} taps`);
      await touch(page, "GuideLayer/handPoint", (b) => [b.x - b.w / 4, b.y - b.h / 2 - 4]);
      const end = Date.now() + 4000;
      while (Number(await value(page, "record guide")) <= taken && Date.now() < end)
        await page.waitForTimeout(100);
    }
    await page.waitForTimeout(1100);
  }
  await waitUntil(page, "the first order's popup", async () =>
    (await windows(page)).includes("GuideTanchuang"), 30);
  await touch(page, "GuideTanchuang/btn_1");
  await waitUntil(page, "the popup to close", async () =>
    !(await windows(page)).includes("GuideTanchuang"));
  check(await value(page, "record guide") === "3", "the tutorial did not end");
}

// Sows a free plot by touch (from a warehouse seed) and waits until the record has it growing:
// the rain cloud offers its video only while a plot grows.
async function sow(page, plot) {
  await touch(page, `MainGame/n9/di_${plot}/n2`);
  await waitUntil(page, `plot ${plot} growing`, async () =>
    JSON.parse(await value(page, "record placeDataList"))[plot - 1]?.state === 2);
}

// A host app's page around the game (docs/host-bridge.md): it answers each call within the
// call, as the desktop's loop-back does (initSdk: ready, with `cloud` as the host's copy of the
// record), unless `answers` (kept as window.hostAnswers, which a case may change) names the
// method: a JSON text to hand back, or null for a host that never answers.
function embed(context, { cloud = "", answers = {} } = {}) {
  return context.addInitScript(({ cloud, answers }) => {
    const actions = { initSdk: "initsdk", showRewardVideoAd: "RewardVideoAd",
                      showAInterstitial: "ShowAInterstitial" };
    window.hostCalls = [];
    window.hostAnswers = answers;
    window.acreHost = {
      call(method, argsJson) {
        window.hostCalls.push([method, JSON.parse(argsJson)]);
        let answer = JSON.stringify(method === "initSdk"
          ? { action: "initsdk", ret: 0, msg: "OK", result: true, message: cloud }
          : { msg: "OK", ret: 0, action: actions[method] || method });
        if (method in window.hostAnswers) answer = window.hostAnswers[method];
        if (answer !== null) window.acre.hostAnswer(answer);
      },
    };
  }, { cloud, answers });
}

// What the page's storage holds: the paths and bytes of its records.
const stored = (page) => page.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open("/data");
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const store = open.result.transaction("FILE_DATA").objectStore("FILE_DATA");
    const keys = store.getAllKeys();
    const values = store.getAll();
    values.onsuccess = () => {
      done(keys.result.map((path, i) => [path, values.result[i].contents ? values.result[i].contents.length : 0]));
      open.result.close();
    };
  };
}));
const field = async (page, name) => JSON.stringify(JSON.parse((await play(page, "record"))[0].slice(7))[name]);
const writeBacks = (page) => page.evaluate(() => Module.acreStorage.timings.slice());
const preparing = (page) => page.evaluate(() => Module.acreStorage.preparing.slice());
const NOTICE = "游戏已在另一个页面打开";
const noticeShown = (page) => page.evaluate(() => {
  const box = document.getElementById("acre-notice");
  return box ? box.textContent : "";
});

const budgets = {};
// Every case opens the page in a fresh context, a first visit each time: the budget takes the
// median, as one load on a machine shared with other work can be slow by chance.
const loads = [];
const cases = [
  ["a sowing is kept when the tab closes 100 ms after the tap; caches are never written back", async (context) => {
    const page = await open(context);
    check((await windows(page)).includes("GuideLayer"), "no tutorial on a first visit");
    await touch(page, "GuideLayer/handPoint", (b) => [b.x - b.w / 4, b.y - b.h / 2 - 4]);
    await page.waitForTimeout(100);
    const sown = await value(page, "record placeDataList");
    // Asked for to seen durable: the page sees the commit between its frames, which headless
    // software rendering makes slow; the page's own share is the preparing.
    const times = await writeBacks(page);
    console.log(`        write-backs, asked for to seen durable: ${times.map((t) => t.toFixed(0)).join(" ")} ms; ` +
                `preparing them: ${(await preparing(page)).map((t) => t.toFixed(1)).join(" ")} ms`);
    await page.close();
    const again = await open(context);
    budgets.sowingKept = await value(again, "record placeDataList") === sown && sown !== "{}";
    check(budgets.sowingKept, `the sowing was lost: ${await value(again, "record placeDataList")}, not ${sown}`);
    await tutorial(again);  // pictures drawn, the log written: the caches fill
    await again.evaluate(() => window.acre.saved());
    // The closed order popup leaves the window list at once, but its dimming layer covers the
    // screen until the popup's close animation has ended, and its tip rises for a while.
    await waitUntil(again, "the popup's dimming and the tips to go and the sound button to take a tap", async () =>
      await value(again, "visible root/GameScene/FACELAYER/ModalLayer") === "false" &&
      (await windows(again)).join(" ") === "MainGame" &&
      (await again.evaluate(() => window.acre.run(["tap MainGame/n4"]))).length === 0);
    // The write-back itself, its commit not waiting behind frames: the frames paused, the
    // sound switched off and on by the player's button (a preference saved each time).
    const idle = await again.evaluate(async () => {
      const times = [];
      Module.pauseMainLoop();
      for (let i = 0; i < 4; ++i) {
        const out = window.acre.run(["tap MainGame/n4"]);
        if (out.length) throw new Error(out.join(" "));
        await window.acre.saved();
        times.push(Module.acreStorage.timings.at(-1));
      }
      Module.resumeMainLoop();
      return times;
    });
    console.log(`        write-backs with the frames paused: ${idle.map((t) => t.toFixed(1)).join(" ")} ms`);
    budgets.writeBackMs = [...idle].sort((a, b) => a - b)[2];
    const files = await stored(again);
    const caches = files.filter(([path]) => /^\/data\/(rasters|acre\.log)/.test(path));
    check(caches.length === 0, "caches were written back: " + caches.map(([p]) => p).join(" "));
    check(files.some(([path]) => path === "/data/preferences.db"), "the preferences are not stored");
    budgets.storedBytes = files.reduce((sum, [, bytes]) => sum + bytes, 0);
  }],
  ["two tabs: the second says so, and playing there takes the first tab's progress along", async (context) => {
    const first = await open(context);
    const second = await context.newPage();
    second.log = [];
    second.on("console", (m) => second.log.push(m.text()));
    await second.goto(server.url);
    await waitUntil(second, "the second tab's notice", async () => (await noticeShown(second)).includes(NOTICE));
    check(!(await second.evaluate(() => Module.calledRun)), "the second tab started a game of its own");
    // Progress made in the first tab, brought to the front, while the second waits with nothing
    // loaded; then the player turns to the second.
    await first.bringToFront();
    await tutorial(first);
    const record = await value(first, "record");
    await second.bringToFront();
    await second.screenshot({ path: join(shots, "second-tab.png") });
    const button = await second.locator("#acre-notice button").boundingBox();
    await second.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2);
    await load(second, async () => {});
    budgets.twoTabsKept = await value(second, "record") === record;
    check(budgets.twoTabsKept, "the second tab did not get the first tab's record");
    await waitUntil(first, "the first tab's notice", async () => (await noticeShown(first)).includes(NOTICE));
    // The first tab, stopped, never writes again: a change made there reaches no storage.
    await first.evaluate(() => window.acre.run(["tap MainGame/n4", "wait 0.5"]));
    await first.evaluate(() => window.acre.saved());
    await load(second, () => second.reload());
    check(await value(second, "record") === record, "the stopped first tab wrote over the second's record");
    check(await value(second, "text MainGame/n3/n3") !== "", "the second tab shows no coins");
    await first.screenshot({ path: join(shots, "first-tab-handed-over.png") });
  }],
  ["an embedding host gets initSdk first, and its cloud copy makes a new device's farm", async (context) => {
    const cloud = JSON.stringify({ guide: 3, goldCoinNum: 1234, redEnvelopes: 20, saveTime: 1767225600,
                                   dutyID: 0 });
    await embed(context, { cloud, answers: { initSdk: null } });
    const page = await context.newPage();
    page.log = [];
    page.on("console", (m) => page.log.push(m.text()));
    await page.goto(server.url);
    await waitUntil(page, "the host's initSdk", () => page.evaluate(() =>
      window.hostCalls && window.hostCalls.some(([m]) => m === "initSdk")), 20);
    await page.waitForTimeout(500);
    const before = await page.evaluate(() => window.hostCalls.map(([m]) => m));
    check(before.join(" ") === "initSdk", "before the host's answer the game called " + before.join(" "));
    check(await value(page, "text MainGame/n3/n3") !== "1234", "the record was loaded before the host answered");
    await page.evaluate((text) => window.acre.hostAnswer(
      { action: "initsdk", ret: 0, msg: "OK", result: true, message: text }), cloud);
    await waitUntil(page, "the cloud copy's coins", async () => await value(page, "text MainGame/n3/n3") === "1234");
    check(!(await windows(page)).includes("GuideLayer"), "the tutorial started again on a new device");
    const calls = await page.evaluate(() => window.hostCalls.map(([m]) => m));
    check(calls.includes("SendSDKC2f") && calls.includes("loadRewardedVideoAd"),
          "the start-up after initSdk did not reach the host: " + calls.join(" "));
  }],
  ["host answers: 2 MB taken, 20 MB refused, a ret of \"1\" pays nothing, 1e400 drops only its field, a silent host is told", async (context) => {
    await embed(context, { cloud: JSON.stringify({ guide: 3, saveTime: 1767225600 }) });
    const page = await open(context);
    const big = await page.evaluate(() => {
      window.acre.hostAnswer(JSON.stringify({ action: "CGGameInfo", msg: "农".repeat(700000) }));
      window.acre.hostAnswer(JSON.stringify({ action: "CGGameInfo", msg: "x".repeat(20 * 1024 * 1024) }));
      return window.acre.run(["windows"]);
    });
    check(big[0].startsWith("windows "), "the game stopped answering after a long host answer: " + big);
    check(page.log.some((l) => l.includes("callback is nil: CGGameInfo")), "the 2 MB answer was not taken");
    check(page.log.some((l) => /host answer of \d+ bytes is more than/.test(l)), "the 20 MB answer was not refused with a log line");
    // The rain cloud's video, by touch, from a host that does not answer: the player is told
    // after a while; its late answer, a ret of "1", pays nothing; the next, "0", pays.
    const video = async () => {
      if (!(await windows(page)).includes("Tanchuang")) {
        await touch(page, "MainGame/n19");
        await waitUntil(page, "the cloud's offer", async () => (await windows(page)).includes("Tanchuang"));
      }
      await touch(page, "Tanchuang/n2");
    };
    await sow(page, 1);
    await page.evaluate(() => { window.hostAnswers.showRewardVideoAd = null; });
    await video();
    await waitUntil(page, "the video request", () => page.evaluate(() =>
      window.hostCalls.some(([m]) => m === "showRewardVideoAd")));
    await play(page, "wait 44");
    check(!(await windows(page)).includes("Piaozi"), "the player was told too early");
    await play(page, "wait 1.5");
    check(await value(page, "text Piaozi/n0") === "视频暂时无法播放", "a silent host's video was never explained");
    await page.screenshot({ path: join(shots, "video-unavailable.png") });
    const views = await field(page, "usePlantAdNumTab");  // made by the offer when the copy lacks it
    await page.evaluate(() => window.acre.hostAnswer('{"action":"RewardVideoAd","ret":"1","msg":"closed"}'));
    await page.waitForTimeout(300);
    check(await field(page, "usePlantAdNumTab") === views, "a ret of \"1\" paid the reward");
    await page.evaluate(() => { window.hostAnswers.showRewardVideoAd = '{"action":"RewardVideoAd","ret":"0","msg":"OK","extra":1e400}'; });
    await play(page, "wait 3");  // the tip fades
    await video();
    await waitUntil(page, "a ret of \"0\" beside a 1e400 to pay", async () => await field(page, "usePlantAdNumTab") !== views);

  }],
  ["a slow network (1.6 Mbps, 300 ms): the loading picture and its bar at once, then the game", async (context) => {
    const page = await context.newPage();
    page.log = [];
    page.on("console", (m) => page.log.push(m.text()));
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 300,
      downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.8e6 / 8 });
    await page.goto(server.url, { waitUntil: "commit" });
    await page.waitForFunction(() => {
      const img = document.querySelector("#loading img");
      return img && img.complete && img.naturalWidth > 0;
    }, null, { polling: 20, timeout: 20000 });
    budgets.slowPictureSeconds = await page.evaluate(() => new Promise((done) =>
      requestAnimationFrame(() => done(performance.now() / 1000))));
    await waitUntil(page, "the loading bar to move", () => page.evaluate(() =>
      parseFloat(document.querySelector("#loading .fill")?.style.width || "0") > 0), 30);
    await page.screenshot({ path: join(shots, "slow-loading.png") });
    await load(page, async () => {}, 60);
    budgets.slowMainSeconds = page.loadSeconds;
    check(await page.evaluate(() => !document.getElementById("loading")),
          "the page's loading picture stayed over the game");
  }],
  ["a reload without network after one visit starts the game from the kept page", async (context) => {
    const page = await open(context);
    await waitUntil(page, "the page's files to be kept", () => page.evaluate(async () => {
      const name = (await caches.keys()).find((k) => k.startsWith("acre-page-"));
      return !!name && !!(await (await caches.open(name)).match("acre.wasm")) &&
             !!navigator.serviceWorker.controller;
    }), 20);
    await context.setOffline(true);
    await page.reload({ waitUntil: "commit" });
    await waitUntil(page, "the launcher's alert without network", async () => page.evaluate(() =>
      !!window.acre && Module.calledRun && window.acre.run(["alert"])[0].includes("网络错误")), 20);
    budgets.offlineStarts = true;
    await page.screenshot({ path: join(shots, "offline.png") });
    await context.setOffline(false);
    // The alert's button, touched, fetches again: with the network back the game starts.
    await touch(page, "alert/0");
    await load(page, async () => {}, 30);
  }],
  ["the tutorial by touch taps at the hand, then a reload keeps the record", async (context) => {
    const page = await open(context);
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
    // The rain cloud's video: the host's film over the canvas, watched to its end, pays it.
    await page.keyboard.press("Escape");
    await waitUntil(page, "the wheel to close", async () => !(await windows(page)).includes("Zhuanpan"));
    await sow(page, 2);
    const views = await value(page, "record usePlantAdNumTab");
    await touch(page, "MainGame/n19");
    await waitUntil(page, "the cloud's offer", async () => (await windows(page)).includes("Tanchuang"));
    await touch(page, "Tanchuang/n2");
    await waitUntil(page, "the host's film playing in a <video>", async () =>
      await page.evaluate(() => {
        const film = document.querySelector("video");
        return !!film && !film.paused && film.currentTime > 0.5;
      }));
    await page.screenshot({ path: join(shots, "host-video.png") });
    check(await value(page, "record usePlantAdNumTab") === views, "the film paid before its end");
    await waitUntil(page, "the film's end and its reward", async () =>
      await value(page, "record usePlantAdNumTab") !== views, 15);
    check(await page.evaluate(() => !document.querySelector("video")), "the film stayed on the page");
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
    const hint = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
    check(await hint(), "a turned phone shows no hint to turn it back");
    await page.screenshot({ path: join(shots, "turned.png") });
    await page.setViewportSize(PHONE.viewport);
    await waitUntil(page, "the canvas to follow the turn back", async () => (await pixels())[0] > 1000);
    await fits("upright again");
    check(!(await hint()), "the hint to turn the phone stays on an upright one");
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
  ["Back closes a popup: Escape, and the browser's back, in a tab and embedded", async (context) => {
    const page = await open(context);
    await tutorial(page);
    await touch(page, "MainGame/n1");
    await waitUntil(page, "the order window", async () => (await windows(page)).length > 1);
    const opened = (await windows(page)).at(-1);
    await page.keyboard.press("Escape");
    await waitUntil(page, "Escape to close " + opened, async () =>
      !(await windows(page)).includes(opened));
    // In a plain tab the browser's back is the back key too, and the game stays.
    await touch(page, "MainGame/n1");
    await waitUntil(page, "the order window again", async () => (await windows(page)).includes(opened));
    await page.goBack();
    await waitUntil(page, "the browser's back to close " + opened, async () =>
      !(await windows(page)).includes(opened));
    await page.goBack();
    check(page.url().startsWith(server.url) && await page.evaluate(() => !!window.acre),
          "the browser's back left the game");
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
  ["a session recorded in the page (?record) downloads as a play script the desktop replays", async (context) => {
    const page = await open(context, "?record&clock=1767225600&seed=4");
    const bar = await page.locator("#acre-record").boundingBox();
    const canvas = await page.locator("canvas").boundingBox();
    check(bar && canvas.y + canvas.height <= bar.y + 0.5, "the recorder's bar is missing or covers the game");
    // The tutorial's sowing by touch, then Back (which the tutorial holds): a tap and a key.
    await touch(page, "GuideLayer/handPoint", (b) => [b.x - b.w / 4, b.y - b.h / 2 - 4]);
    await waitUntil(page, "the sowing", async () => Number(await value(page, "record guide")) >= 1);
    await page.keyboard.press("Escape");
    await page.waitForTimeout(200);
    const button = await page.locator("#acre-record button").boundingBox();
    const [download] = await Promise.all([page.waitForEvent("download"),
      page.touchscreen.tap(button.x + button.width / 2, button.y + button.height / 2)]);
    const script = readFileSync(await download.path(), "utf8");
    const args = /^# args: (.*)\n/.exec(script);
    check(args && / --seed 4 /.test(args[1]) && / --host-sim$/.test(args[1]),
          "the script's first line: " + script.split("\n")[0]);
    check(/^tapxy /m.test(script) && /^key back$/m.test(script) && /^check warehouseList /m.test(script),
          "the script lacks its tap, its Back or its checks:\n" + script);
    // The desktop replays it headless to the same record: the script's checks pass.
    const work = mkdtempSync(join(tmpdir(), "acre-web-record-"));
    try {
      writeFileSync(join(work, "session.play"), script);
      execFileSync(join(repo, "build/release/src/acre"),
                   ["--headless", "--data-dir", join(work, "data"), ...args[1].split(" "),
                    "--script", join(work, "session.play")], { stdio: ["ignore", "ignore", "pipe"] });
    } catch (e) {
      const failed = String(e.stderr || e.message).split("\n").filter((l) => /^line \d+: /.test(l));
      check(false, `the desktop does not replay the page's session (${failed.join(" ")}):\n${script}`);
    } finally {
      rmSync(work, { recursive: true });
    }
  }],
  ["a scripted day with an embedding host keeps the heap in its budget", async (context) => {
    await embed(context);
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
// CASES=regex runs only the cases whose names match (while working on one).
const only = new RegExp(process.env.CASES || "");
for (const [name, run] of cases.filter(([name]) => only.test(name))) {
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
      console.log((p.log || []).slice(-30).map((l) => "    " + l.slice(0, 300)).join("\n"));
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
const mb = (n) => (n / 1e6).toFixed(n < 1e6 ? 3 : 2) + " MB";
// [what, measured, budget, format, whether going over fails the run]
const ms = (n) => n.toFixed(0) + " ms";
const lost = (what) => (n) => n ? what : "nothing lost";
const flag = (ok) => ok === undefined ? undefined : ok ? 0 : 1;
// [what, measured, budget, format, whether going over fails the run]. Times are printed against
// their budgets but fail nothing: on a shared machine they say more about the neighbours.
const rows = [
  ["a sowing kept when the tab closes 100 ms after the tap", flag(budgets.sowingKept), 0, lost("the sowing lost"), true],
  ["write-back of a save to durable storage (median)", budgets.writeBackMs, BUDGET.writeBackMs, ms, false],
  ["bytes kept in the page's storage after the tutorial", budgets.storedBytes, BUDGET.storedBytes, mb, true],
  ["two tabs, the second with old state", flag(budgets.twoTabsKept), 0, lost("the first tab's progress lost"), true],
  ["page load to the first drawn main screen (median)", budgets.loadSeconds, BUDGET.loadSeconds, (s) => s.toFixed(2) + " s", false],
  ["slow network (1.6 Mbps, 300 ms): the loading picture on screen", budgets.slowPictureSeconds, BUDGET.slowPictureSeconds, (t) => t.toFixed(2) + " s", false],
  ["slow network (1.6 Mbps, 300 ms): the main screen drawn", budgets.slowMainSeconds, BUDGET.slowMainSeconds, (t) => t.toFixed(2) + " s", false],
  ["reload offline after one visit", flag(budgets.offlineStarts), 0, (n) => n ? "the game does not start" : "the game starts", true],
  ["first visit, bytes transferred as scripts/serve-web sends them", budgets.firstVisitBytes, BUDGET.firstVisitBytes, mb, true],
  ["wasm heap after a scripted day", budgets.heapBytes, BUDGET.heapBytes, mb, true],
];
let over = false;
for (const [what, got, limit, show, gates] of rows) {
  const verdict = got === undefined ? "not measured" : got <= limit ? "within" : "OVER";
  if (gates) over ||= verdict !== "within";
  console.log(`budget: ${what}: ${got === undefined ? "-" : show(got)} (budget ${show(limit)}, ${verdict})`);
}
process.exit(failed > 0 || over ? 1 : 0);
