// The site around the program, in headless Chromium: every loading fault (a file cut short,
// damaged, missing, refused, stalled, the server gone mid-load, a wasm that does not compile)
// is said in the page with a Retry that works once the files are back; after one visit the
// game plays with the network off; a new build replaces the offline copy whole; hidden, the
// game's time stands still and goes on where it was when shown, with no burst of frames.
//
// node --experimental-websocket site_test.mjs SITE_DIR TOURRUN DATA_DIR WEB_SOURCE ICON_DIR
// Exit status 77 (skipped) when Chromium or tourrun is not there.
import { spawnSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { SKIP, checker, findChromium, openChromium, serveSite, sleep, tourrunSnaps,
         waitForPicture } from "./browser.mjs";

const [siteDir, tourrun, dataDir, webSource, iconDir] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = findChromium();
if (!chromium || !fs.existsSync(tourrun) || typeof WebSocket === "undefined") {
  console.log("skipped: needs chromium, tourrun and node's WebSocket");
  process.exit(SKIP);
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tour-site-"));
const { check, failures } = checker();

const snap = tourrunSnaps(tourrun, dataDir, path.join(scratch, "snaps"), `
wait 2 s
snap presents
tap Enter
wait 1 s
snap menu_a
wait 300 ms
snap menu_b
tap Enter
wait 1 s
snap slots
tap Enter
wait 12 s
snap intro_page1
tap Enter
wait 12 s
snap intro_page2
tap Enter
wait 3 s
snap town_a
wait 300 ms
snap town_b
quit
`);
const presents = snap("presents");

// Other builds of the site, made as the build makes it: one whose program differs by a byte
// of its script, one whose wasm does not compile.
function otherBuild(name, change) {
  const dir = path.join(scratch, name);
  fs.cpSync(siteDir, dir, { recursive: true });
  change(dir);
  const stamp = spawnSync("cmake", [`-DSITE=${dir}`, `-DSOURCE=${webSource}`, `-DICONS=${iconDir}`,
                                    "-P", path.join(webSource, "stamp_site.cmake")], { encoding: "utf8" });
  if (stamp.status !== 0) throw new Error(`stamping ${name} failed: ${stamp.stderr}`);
  return dir;
}
const newer = otherBuild("newer", (dir) => fs.appendFileSync(path.join(dir, "tour.js"), "\n// a newer build\n"));
const broken = otherBuild("broken", (dir) => {
  const wasm = fs.readFileSync(path.join(dir, "tour.wasm"));
  wasm.fill(0xFF, 8, 64);
  fs.writeFileSync(path.join(dir, "tour.wasm"), wasm);
});
// The next build, of which the server has only part.
const halfway = otherBuild("halfway", (dir) => fs.appendFileSync(path.join(dir, "tour.js"), "\n// the newest\n"));
const digest = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");

// --- the server: each test at an address of its own (so each has its own service worker),
// with the build and the fault it is given ---------------------------------------------------
const roots = {};
const faults = {};
const held = [];
let server;
const prefixOf = (req) => new URL(req.url, "http://x").pathname.split("/")[1];
const fileOf = (req) => new URL(req.url, "http://x").pathname.split("/").slice(2).join("/") || "index.html";
server = await serveSite((req) => roots[prefixOf(req)] || siteDir, (req, res) => {
  const fault = faults[prefixOf(req)];
  if (!fault || fault.file !== fileOf(req)) return false;
  const bytes = fs.readFileSync(path.join(roots[prefixOf(req)] || siteDir, fault.file));
  const half = bytes.subarray(0, bytes.length >> 1);
  switch (fault.kind) {
    case "refused": res.writeHead(fault.status).end(); break;
    case "short": res.writeHead(200, { "Content-Length": bytes.length - 1 }).end(bytes.subarray(1)); break;
    case "damaged": {
      const copy = Buffer.from(bytes);
      copy[copy.length >> 1] ^= 0x55;
      res.writeHead(200).end(copy);
      break;
    }
    case "stall": res.writeHead(200, { "Content-Length": bytes.length }).write(half); held.push(res); break;
    case "gone":
      res.writeHead(200, { "Content-Length": bytes.length }).write(half, () => setTimeout(() => server.stop(), 50));
      break;
  }
  return true;
});

const chrome = await openChromium(chromium, scratch);
const { page } = chrome;
const finish = async (status) => {
  for (const res of held) res.destroy();
  await chrome.close();
  await server.stop();
  try { fs.rmSync(scratch, { recursive: true, force: true }); } catch {}
  process.exit(status);
};
setTimeout(() => { console.log("FAIL took too long"); finish(1); }, 300000).unref();

await page.send("Page.enable");
await page.send("Runtime.enable");
await page.send("Network.enable");
// A stall is told from a slow link after this long without a byte (the page waits 15 s).
await page.send("Page.addScriptToEvaluateOnNewDocument", { source: "window.tourStallMs = 1500;" });
const open = async (prefix) => {
  await page.send("Page.navigate", { url: server.url(prefix) });
  await sleep(200);
};
const started = () => page.until("typeof Module === 'object' && Module.tourFirstPicture", 10);
const loadError = () => page.until("typeof Module === 'object' && Module.tourLoadError", 10);
const pageState = () => page.evaluate(`({
  retry: !document.getElementById("retry").hidden,
  screen: !document.getElementById("screen").hidden,
  text: document.getElementById("status").textContent,
  first: Module.tourFirstPicture })`);
const retry = () => page.evaluate(`document.getElementById("retry").click()`);

// --- loading faults ---------------------------------------------------------------------------
const packSize = fs.statSync(path.join(siteDir, "tour.data")).size;
const faultCases = [
  { name: "short", file: "tour.data", kind: "short", words: `tour.data arrived cut short: ${packSize - 1} of its ${packSize} bytes` },
  { name: "damaged", file: "tour.data", kind: "damaged", words: "tour.data arrived damaged" },
  { name: "missing", file: "tour.wasm", kind: "refused", status: 404, words: "tour.wasm could not be fetched: the server answered 404 Not Found" },
  { name: "error", file: "tour.js", kind: "refused", status: 500, words: "tour.js could not be fetched: the server answered 500 Internal Server Error" },
  { name: "stall", file: "tour.data", kind: "stall", words: "tour.data stopped coming: nothing arrived for 1.5 s" },
  { name: "gone", file: "tour.data", kind: "gone", words: `the download of tour.data broke off after ${packSize >> 1} of its ${packSize} bytes` },
  { name: "compile", root: broken, words: "tour.wasm does not compile in this browser" },
];
for (const c of faultCases) {
  if (c.file) faults[c.name] = c;
  if (c.root) roots[c.name] = c.root;
  await open(c.name);
  const error = await loadError();
  const shown = await pageState();
  check(typeof error === "string" && error.includes(c.words) && shown.text === error && shown.retry &&
        !shown.screen && !shown.first,
        `${c.name}: the page says "${error}" with a Retry, and the program has not started`);
  if (c.kind === "gone") {
    await retry();
    await sleep(300);
    const again = await loadError();
    check(typeof again === "string" && again.includes("tour.data could not be fetched: the server cannot be reached"),
          `${c.name}: Retry while the server is still gone says "${again}"`);
    await server.start();
  }
  delete faults[c.name];
  delete roots[c.name];
  await retry();
  const first = await started();
  const picture = await waitForPicture(page, presents, presents, 10);
  check(first > 0 && picture && picture.differ === 0, `${c.name}: Retry once the files are back plays: the presents screen, pixel for pixel`);
}

// --- offline ----------------------------------------------------------------------------------
// Waits until the service worker controls the page and its cache holds a build; the caches' names.
const ours = `caches.keys().then(k => k.filter(n => n.startsWith("tour " + new URL(".", location).href)))`;
const cached = () => page.until(`navigator.serviceWorker.controller && ${ours}.then(k => k.length === 1 && k)`, 20);
await open("offline");
await started();
const kept = await cached();
check(Array.isArray(kept), `after one visit the build is kept offline (${kept})`);
await page.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
// And nothing from the server either, should the browser's emulation miss a request.
roots.offline = path.join(scratch, "nowhere");
await page.send("Page.reload", {});
await sleep(200);
const offlineFirst = await started();
console.log(`offline: navigation -> first picture from the cache: ${Number(offlineFirst).toFixed(1)} ms`);
let shown = await waitForPicture(page, presents, presents, 10);
check(offlineFirst > 0 && shown && shown.differ === 0, "offline: the reloaded page shows the presents screen");
const path_ = [["menu_a", "menu_b"], ["slots", "slots"], ["intro_page1", "intro_page1"],
               ["intro_page2", "intro_page2"], ["town_a", "town_b"]];
for (const [a, b] of path_) {
  await page.tap("Enter");
  shown = await waitForPicture(page, snap(a), snap(b), 20);
  check(shown && shown.differ === 0, `offline: Enter leads to ${a.replace(/_.*/, "")}, as tourrun shows it`);
}

// --- hidden and shown again -------------------------------------------------------------------
await chrome.send("Browser.grantPermissions", { permissions: ["wakeLockScreen"], origin: `http://127.0.0.1:${server.port}` });
await page.evaluate(`Module.tourAwake() || new Promise(r => setTimeout(r, 500))`);
const awakeBefore = await page.evaluate("Module.tourAwake()");
await page.evaluate(`window.shows = []; { const show = Module.tourShow;
  Module.tourShow = (...a) => { shows.push(performance.now()); show(...a); }; }`);
const before = await page.evaluate("({ p: Module.tourProgress, now: performance.now() })");
await chrome.setHidden(true);
await sleep(300);
const hiddenState = await page.evaluate("[document.visibilityState, Module.tourAwake()]");
await sleep(10000);
const atShow = await page.evaluate("({ p: Module.tourProgress, now: performance.now(), shows: shows.length })");
await chrome.setHidden(false);
await sleep(2000);
const after = await page.evaluate(`({ p: Module.tourProgress, now: performance.now(),
  shows: shows.slice(${atShow.shows}), visible: document.visibilityState, awake: Module.tourAwake() })`);
const hiddenMachine = (atShow.p.machineMs - before.p.machineMs) / 1000;
const shownMachine = (after.p.machineMs - atShow.p.machineMs) / 1000;
const shownWall = (after.now - atShow.now) / 1000;
let burst = 0;
for (let i = 0; i < after.shows.length; ++i) {
  let j = i;
  while (j < after.shows.length && after.shows[j] - after.shows[i] < 100) ++j;
  burst = Math.max(burst, j - i);
}
console.log(`hidden: machine time moved ${hiddenMachine.toFixed(3)} s in ${((atShow.now - before.now) / 1000).toFixed(1)} s hidden; ` +
            `shown: ${shownMachine.toFixed(3)} s in ${shownWall.toFixed(3)} s, ${after.shows.length} pictures, at most ${burst} in 100 ms`);
check(hiddenState[0] === "hidden" && hiddenMachine < 0.025, "hidden for 10 s, the game's time stands still");
check(after.visible === "visible" && Math.abs(shownMachine - shownWall) < 0.3,
      "shown again, the game goes on where it was, at the wall clock's pace");
check(after.shows.length > 0 && burst <= 8, "no burst of catch-up pictures (at most 8 in any 100 ms, as 70 a second)");
shown = await waitForPicture(page, snap("town_a"), snap("town_b"), 5);
check(shown && shown.differ === 0, "the town is still there, where it was");
check(awakeBefore && !hiddenState[1] && after.awake, "the screen is kept awake while shown, not while hidden");

await page.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
delete roots.offline;

// --- a new build replaces the cache whole -----------------------------------------------------
const cacheDigests = `(async () => {
  const names = await ${ours};
  const out = { names, files: {} };
  for (const name of names) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const bytes = await (await cache.match(request)).arrayBuffer();
      const hash = await crypto.subtle.digest("SHA-256", bytes);
      out.files[new URL(request.url).pathname.split("/").slice(2).join("/")] =
        Array.from(new Uint8Array(hash), b => b.toString(16).padStart(2, "0")).join("");
    }
  }
  return out;
})()`;
const siteDigests = (dir) => {
  const out = {};
  const walk = (sub) => {
    for (const entry of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
      const name = path.posix.join(sub, entry.name);
      if (entry.isDirectory()) walk(name);
      else if (name !== "sw.js") out[name] = digest(path.join(dir, name));
    }
  };
  walk("");
  return out;
};
const sameFiles = (a, b) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());
await open("update");
await started();
await cached();
const versionA = await page.evaluate("tourBuild.version");
roots.update = newer;
await page.send("Page.reload", {});
const versionB = await page.until(`${ours}.then(k => k.length === 1 && k[0].split(" ").pop() !== "${versionA}" && k[0].split(" ").pop())`, 20);
await page.send("Page.reload", {});
await sleep(200);
await started();
const updated = await page.evaluate(`(${cacheDigests}).then(c => ({ c, version: tourBuild.version }))`);
check(versionB && versionB !== versionA && updated.version === versionB && updated.c.names.length === 1 &&
      sameFiles(updated.c.files, siteDigests(newer)),
      `a new build's page takes the new cache whole (${versionA} -> ${updated.version}, ${Object.keys(updated.c.files).length} files, none of the old)`);
shown = await waitForPicture(page, presents, presents, 10);
check(shown && shown.differ === 0, "the new build plays");
// A server part way through an update (the next build's worker and page, a data pack not yet
// the next build's) is not taken: the cache stays the newer build's, whole.
const halfwayData = fs.readFileSync(path.join(halfway, "tour.data"));
halfwayData[0] ^= 0x55;
fs.writeFileSync(path.join(halfway, "tour.data"), halfwayData);
roots.update = halfway;
await page.send("Page.reload", {});
await sleep(3000);
const stayed = await page.evaluate(`(${cacheDigests}).then(c => ({ c, version: tourBuild.version }))`);
check(stayed.version === versionB && stayed.c.names.length === 1 && sameFiles(stayed.c.files, siteDigests(newer)),
      "a half-updated server leaves the cache as it was, one build whole");

// --- the page itself: the picture scaled pixel for pixel, no focus ring, an icon, and the
// farewell covering nothing at any window size ------------------------------------------------
// Each of the program's pixels, at the middle of where it lands on the screen's canvas.
const scaledExactly = await page.evaluate(`(() => {
  const from = document.getElementById("picture"), to = document.getElementById("screen");
  const a = from.getContext("2d").getImageData(0, 0, from.width, from.height).data;
  const b = to.getContext("2d").getImageData(0, 0, to.width, to.height).data;
  let differ = 0;
  for (let y = 0; y < from.height; ++y) {
    for (let x = 0; x < from.width; ++x) {
      const tx = Math.floor((x + 0.5) * to.width / from.width), ty = Math.floor((y + 0.5) * to.height / from.height);
      for (let k = 0; k < 3; ++k) if (a[(y * from.width + x) * 4 + k] !== b[(ty * to.width + tx) * 4 + k]) { ++differ; break; }
    }
  }
  const box = to.getBoundingClientRect();
  return { differ, width: to.width, height: to.height, ratio: box.width / box.height };
})()`);
check(scaledExactly.differ === 0 && Math.abs(scaledExactly.ratio - 4 / 3) < 0.01,
      `the screen shows each of the picture's pixels as it is, at 4:3 (${scaledExactly.width}x${scaledExactly.height}, ${scaledExactly.differ} differ)`);
const looks = await page.evaluate(`(async () => {
  const screen = document.getElementById("screen");
  screen.focus();
  const icon = document.querySelector("link[rel=icon]");
  const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
  return { focused: document.activeElement === screen, outline: getComputedStyle(screen).outlineStyle,
           icon: (await fetch(icon.href)).status, manifest };
})()`);
check(looks.focused && looks.outline === "none", "no focus ring around the picture");
check(looks.icon === 200 && looks.manifest.display === "standalone" &&
      looks.manifest.icons.some((i) => i.sizes === "256x256"), "an icon, and a manifest for a standalone app with our icons");
await page.tap("Enter");
await sleep(1500);
await page.tap("Escape");
const ended = await page.until("Module.tourStatus !== undefined && !document.getElementById('ended').hidden", 10);
for (const [width, height] of [[800, 700], [320, 480], [1280, 360], [360, 740], [1000, 240]]) {
  await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
  await sleep(300);
  const boxes = await page.evaluate(`(() => {
    const box = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
    return { screen: box("screen"), ended: box("ended"), bar: box("bar"), width: innerWidth, height: innerHeight };
  })()`);
  const apart = (a, b) => a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
  const inside = (a) => a[0] >= 0 && a[1] >= 0 && a[2] <= boxes.width + 0.5 && a[3] <= boxes.height + 0.5;
  check(ended && apart(boxes.screen, boxes.ended) && apart(boxes.ended, boxes.bar) && apart(boxes.screen, boxes.bar) &&
        inside(boxes.ended) && inside(boxes.screen),
        `at ${width}x${height} the farewell and Play again cover nothing and stay in the window`);
}
await page.send("Emulation.clearDeviceMetricsOverride");

console.log(failures.length === 0 ? "site test passed" : `site test failed: ${failures.length}`);
await finish(failures.length === 0 ? 0 : 1);
