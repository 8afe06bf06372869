// The page in headless Chromium, driven over its DevTools protocol: the presents screen must
// be tourrun's snapshot of it pixel for pixel, Enter and the cursor keys must lead through the
// menus and the introduction into the town and a step of the walk, and the page must use
// little of the processor while the program waits. Prints the figures it measures.
//
// node --experimental-websocket page_test.mjs SITE_DIR TOURRUN DATA_DIR
// Exit status 77 (skipped) when Chromium or tourrun is not there.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { SKIP, checker, compare, findChromium, serveSite, sleep, tourrunSnaps } from "./browser.mjs";

const [siteDir, tourrun, dataDir] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = findChromium();
if (!chromium || !fs.existsSync(tourrun) || typeof WebSocket === "undefined") {
  console.log("skipped: needs chromium, tourrun and node's WebSocket");
  process.exit(SKIP);
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tour-page-"));
const { check, failures } = checker();

// --- tourrun's snapshots of the same moments --------------------------------------------
const script = `
wait 2 s
snap presents
tap Enter
wait 1 s
snap menu_a
wait 300 ms
snap menu_b
tap Enter
wait 1 s
snap slots_a
wait 300 ms
snap slots_b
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
`;
const snap = tourrunSnaps(tourrun, dataDir, scratch, script);

// --- a static server for the site, on a port the system picks ---------------------------
const server = await serveSite(() => siteDir);
const site = server.url("page");

// --- Chromium, its DevTools port picked by itself ----------------------------------------
const profile = path.join(scratch, "profile");
// A container's /dev/shm may be too small for Chromium's shared memory: it then uses /tmp.
const flags = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
               "--no-default-browser-check", `--user-data-dir=${profile}`,
               "--remote-debugging-port=0", "--window-size=800,700", "about:blank"];
if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
const browser = spawn(chromium, flags, { stdio: "ignore" });
let cdp;
const browserExited = new Promise((resolve) => browser.on("exit", resolve));
const finish = async (status) => {
  browser.kill();
  await Promise.race([browserExited, sleep(5000)]);
  await server.stop();
  try { fs.rmSync(scratch, { recursive: true, force: true }); } catch {}
  process.exit(status);
};
setTimeout(() => { console.log("FAIL took too long"); finish(1); }, 180000).unref();

let port = 0;
for (let i = 0; i < 200 && !port; ++i) {
  try {
    port = Number(fs.readFileSync(path.join(profile, "DevToolsActivePort"), "utf8").split("\n")[0]);
  } catch { await sleep(50); }
}
if (!port) { console.log("FAIL chromium did not open its DevTools port"); await finish(1); }
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const page = targets.find((t) => t.type === "page");

cdp = new WebSocket(page.webSocketDebuggerUrl);
await new Promise((resolve) => cdp.addEventListener("open", resolve));
let nextId = 0;
const pending = new Map();
cdp.addEventListener("message", (event) => {
  const message = JSON.parse(event.data);
  if (message.id && pending.has(message.id)) {
    pending.get(message.id)(message);
    pending.delete(message.id);
  }
});
const send = (method, params = {}) => new Promise((resolve, reject) => {
  const id = ++nextId;
  pending.set(id, (m) => (m.error ? reject(new Error(`${method}: ${m.error.message}`)) : resolve(m.result)));
  cdp.send(JSON.stringify({ id, method, params }));
});
const evaluate = async (expression) =>
  (await send("Runtime.evaluate", { expression, returnByValue: true })).result.value;

async function readCanvas() {
  const text = await evaluate(`(() => {
    const c = document.getElementById("picture");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return c.width + "," + c.height + "," + btoa(s);
  })()`);
  const [width, height, data] = text.split(",");
  return { width: Number(width), height: Number(height), rgba: Buffer.from(data, "base64") };
}

// Waits until the canvas shows `a` (on the pixels `a` and `b` agree on); the last comparison.
async function waitFor(a, b, seconds) {
  let result;
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    result = compare(await readCanvas(), a, b);
    if (result.differ === 0) return result;
  }
  return result;
}

const keyCodes = { Enter: 13, Escape: 27, ArrowUp: 38, ArrowRight: 39 };
async function key(type, code) {
  await send("Input.dispatchKeyEvent", { type, code, key: code, windowsVirtualKeyCode: keyCodes[code],
                                         nativeVirtualKeyCode: keyCodes[code] });
}
async function tap(code) {
  await key("keyDown", code);
  await sleep(45);  // three frames, as tourrun's tap
  await key("keyUp", code);
}

// The renderer's processor time (all its threads), from /proc: the page's own cost.
function rendererSeconds() {
  let ticks = 0;
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!cmd.includes("--type=renderer") || !cmd.includes(profile)) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch {}
  }
  return ticks / 100;
}
async function rendererCpu(seconds, during = async () => sleep(seconds * 1000)) {
  const cpu0 = rendererSeconds(), wall0 = Date.now();
  await during();
  return (100 * (rendererSeconds() - cpu0)) / ((Date.now() - wall0) / 1000);
}

// With TOUR_PAGE_SHOTS=DIR, screenshots of the page at each step, for a person to look at.
async function shot(name) {
  if (!process.env.TOUR_PAGE_SHOTS) return;
  const { data } = await send("Page.captureScreenshot", { format: "png" });
  fs.writeFileSync(path.join(process.env.TOUR_PAGE_SHOTS, `${name}.png`), Buffer.from(data, "base64"));
}

// --- the run -----------------------------------------------------------------------------
await send("Page.enable");
await send("Runtime.enable");
await send("Page.navigate", { url: site });
let first = 0;
for (let i = 0; i < 100 && !first; ++i) {
  await sleep(100);
  first = (await evaluate("typeof Module === 'object' ? Module.tourFirstPicture : 0")) || 0;
}
const sizes = ["tour.wasm", "tour.js", "tour.data"].map((f) => `${f} ${fs.statSync(path.join(siteDir, f)).size} B`);
console.log(`sizes: ${sizes.join(", ")}`);
console.log(`navigation -> first picture: ${first.toFixed(1)} ms`);
check(first > 0, "the page shows a first picture");

const presents = snap("presents");
const shown = await waitFor(presents, presents, 10);
check(shown.differ === 0, `presents screen equals tourrun's snapshot pixel for pixel (${shown.differ} of 64000 differ)`);
await shot("presents");
const waiting = await rendererCpu(2);
console.log(`renderer CPU, presents screen waiting: ${waiting.toFixed(1)} %`);
check(waiting < 15, "little processor while the program waits");

await tap("Enter");
const menu = await waitFor(snap("menu_a"), snap("menu_b"), 10);
check(menu.differ === 0, `Enter leads to the main menu (${menu.compared} steady pixels compared)`);

const p0 = await evaluate("Module.tourProgress");
const menuCpu = await rendererCpu(10);
const p1 = await evaluate("Module.tourProgress");
const wallS = (p1.wallMs - p0.wallMs) / 1000, machineS = (p1.machineMs - p0.machineMs) / 1000;
const retraceRate = (p1.retraces - p0.retraces) / wallS, tickRate = (p1.interrupts - p0.interrupts) / wallS;
const nominalRetraces = (p1.retraces - p0.retraces) / machineS, nominalTicks = (p1.interrupts - p0.interrupts) / machineS;
const drift = Math.abs(machineS / wallS - 1) * 100;
console.log(`over ${wallS.toFixed(3)} s of the browser's clock: ${retraceRate.toFixed(3)} retraces/s ` +
            `(machine's ${nominalRetraces.toFixed(3)}), ${tickRate.toFixed(3)} timer ticks/s ` +
            `(machine's ${nominalTicks.toFixed(3)}); off by ${drift.toFixed(4)} %`);
console.log(`renderer CPU, main menu (colour cycling): ${menuCpu.toFixed(1)} %`);
check(wallS > 9 && drift < 0.1, "the machine's rates are the browser clock's within 0.1 %");

await tap("Enter");
const slots = await waitFor(snap("slots_a"), snap("slots_b"), 10);
check(slots.differ === 0, `Enter leads to the slot menu (${slots.compared} steady pixels compared)`);
await tap("Enter");
const page1 = await waitFor(snap("intro_page1"), snap("intro_page1"), 20);
check(page1.differ === 0, "a new game types the introduction's first page, as tourrun shows it");
await shot("introduction");
const introCpu = await rendererCpu(3);
console.log(`renderer CPU, tour introduction waiting: ${introCpu.toFixed(1)} %`);
check(introCpu < 15, "little processor while the introduction waits");
await tap("Enter");
const page2 = await waitFor(snap("intro_page2"), snap("intro_page2"), 20);
check(page2.differ === 0, "Enter turns to the second page");
await tap("Enter");
const townA = snap("town_a"), townB = snap("town_b");
const town = await waitFor(townA, townB, 10);
check(town.differ === 0, `Enter leads into the town (${town.compared} steady pixels compared)`);

await key("keyDown", "ArrowRight");
const walkCpu = await rendererCpu(2);
await key("keyUp", "ArrowRight");
await sleep(500);
const walked = compare(await readCanvas(), townA, townB);
console.log(`renderer CPU, walking: ${walkCpu.toFixed(1)} %`);
check(walked.differ > 1000, `holding the right cursor key walks: the view moved (${walked.differ} pixels changed)`);

// Esc leaves the town, Esc again at the main menu ends the program: its farewell stays.
let ended;
for (let i = 0; i < 6 && ended === undefined; ++i) {
  await tap("Escape");
  for (let j = 0; j < 20 && ended === undefined; ++j) {
    await sleep(100);
    ended = await evaluate("Module.tourStatus");
  }
}
await sleep(100);
await shot("ended");
const farewell = await evaluate(`[document.getElementById("farewell").textContent,
  document.getElementById("ended").hidden, document.getElementById("picture").width]`);
check(ended === 0 && farewell[0] === "That was fun!" && !farewell[1],
      `Esc twice ends the program, the page says "${farewell[0]}" (status ${ended})`);
check(farewell[2] === 640, "the text screen is left on the canvas, drawn with the 8x16 font");
await evaluate(`document.getElementById("again").click()`);
let again = 0;
for (let i = 0; i < 100 && !again; ++i) {
  await sleep(100);
  again = (await evaluate("typeof Module === 'object' && Module.tourStatus === undefined ? Module.tourFirstPicture : 0")) || 0;
}
check(again > 0, "Play again starts the program afresh");

// A controller, through a Gamepad API of our own: plugged in at the start, it is calibrated on
// the text screen with A held up and left and Y held down and right, then the presents screen
// comes as without one.
await send("Page.addScriptToEvaluateOnNewDocument", { source: `
  window.tourPad = { connected: true, axes: [0, 0],
                     buttons: Array.from({ length: 16 }, () => ({ pressed: false })) };
  navigator.getGamepads = () => [window.tourPad];` });
await send("Page.navigate", { url: site });
let prompt = { width: 0, lit: 0 };
for (let i = 0; i < 50 && !(prompt.width === 640 && prompt.lit > 500); ++i) {
  await sleep(100);
  try {
    const c = await readCanvas();
    let lit = 0;
    for (let p = 0; p < c.rgba.length; p += 4) if (c.rgba[p] > 0x80) ++lit;
    prompt = { width: c.width, lit };
  } catch {}
}
await shot("calibration");
check(prompt.width === 640 && prompt.lit > 500,
      `the calibration prompts are on the 640x400 text screen (${prompt.lit} lit pixels)`);
const pad = async (x, y, button) => {
  await evaluate(`tourPad.axes = [${x}, ${y}]; tourPad.buttons[${button}].pressed = true`);
  await sleep(150);
  await evaluate(`tourPad.buttons[${button}].pressed = false`);
  await sleep(500);
};
await pad(-1, -1, 0);  // A: button 1
await pad(1, 1, 3);    // Y: button 2
await evaluate("tourPad.axes = [0, 0]");
const calibrated = await waitFor(presents, presents, 10);
check(calibrated.differ === 0, "after calibrating with the controller the presents screen comes");

console.log(failures.length === 0 ? "page test passed" : `page test failed: ${failures.length}`);
await finish(failures.length === 0 ? 0 : 1);
