// The player's hands on the page, in headless Chromium: on a touch device the page's own
// controls lead through the menus into the town, step in each of the eight directions, open
// and close the in-game menu and take two fingers at once, and there are none without touch;
// the keys reach the game again after a click outside the frame it is embedded in; what is
// played is recorded, downloaded and replayed by tourrun to the same pictures, screenshots,
// console and status; and a recording in tourdemo --record's form, watched in the page, ends
// on tourrun's picture.
//
// node --experimental-websocket hands_test.mjs SITE_DIR TOURRUN DATA_DIR
// Exit status 77 (skipped) when Chromium or tourrun is not there.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { SKIP, checker, compare, findChromium, openChromium, serveSite, sleep, tourrunSnaps,
         waitForPicture } from "./browser.mjs";

const [siteDir, tourrun, dataDir] = process.argv.slice(2).map((p) => path.resolve(p));
const chromium = findChromium();
if (!chromium || !fs.existsSync(tourrun) || typeof WebSocket === "undefined") {
  console.log("skipped: needs chromium, tourrun and node's WebSocket");
  process.exit(SKIP);
}
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tour-hands-"));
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
`);

// A recording in the form tourdemo --record writes: into the town, a step right, and the
// window closed there.
const watched = `# tourdemo session: tourrun --speed 2 --script session.txt
wait 2000000 us
press Enter
wait 90000 us
release Enter
wait 1500000 us
press Enter
wait 80000 us
release Enter
wait 1200000 us
press Enter
wait 70000 us
release Enter
wait 12500000 us
press Enter
wait 60000 us
release Enter
wait 12000000 us
press Enter
wait 50000 us
release Enter
wait 3000000 us
press Right
wait 400000 us
release Right
wait 700000 us
snap end
quit
`;

// The frame a test page embeds the game in, with something else to click beside it.
const outer = `<!doctype html><title>outer</title>
<button id="outside" style="position:absolute;left:10px;top:10px;width:120px;height:40px">outside</button>
<iframe id="game" src="/site/" style="position:absolute;left:0;top:80px;border:0" width="760" height="560"></iframe>`;
const server = await serveSite(() => siteDir, (req, res) => {
  if (req.url.startsWith("/outer/")) {
    res.writeHead(200, { "Content-Type": "text/html" }).end(outer);
    return true;
  }
  if (req.url.startsWith("/files/watched.txt")) {
    res.writeHead(200, { "Content-Type": "text/plain" }).end(watched);
    return true;
  }
  return false;
});
const site = server.url("site");

let chrome;
const finish = async (status) => {
  if (chrome) await chrome.close();
  await server.stop();
  if (!process.env.TOUR_KEEP) try { fs.rmSync(scratch, { recursive: true, force: true }); } catch {}
  process.exit(status);
};
setTimeout(() => { console.log("FAIL took too long"); finish(1); }, 300000).unref();
chrome = await openChromium(chromium, scratch);
const { page } = chrome;
const downloads = path.join(scratch, "downloads");
fs.mkdirSync(downloads);
await chrome.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
await page.send("Page.enable");
await page.send("Runtime.enable");
const consoleLines = [];
page.on("Runtime.consoleAPICalled", (event) => {
  if (event.type === "log") consoleLines.push(event.args.map((a) => a.value).join(" "));
});

const started = () => page.until("typeof Module === 'object' && Module.tourFirstPicture > 0", 15);
const downloaded = async (name, seconds = 10) => {
  const file = path.join(downloads, name);
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    if (fs.existsSync(file) && !fs.existsSync(file + ".crdownload")) return fs.readFileSync(file);
  }
  return null;
};

// --- Touch ---------------------------------------------------------------------------------
await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
await page.send("Page.navigate", { url: site });
check(await started(), "the page starts on a touch device");
const names = await page.evaluate(`[...document.querySelectorAll("#touch [aria-label]")]
  .filter((e) => e.getBoundingClientRect().width > 0).map((e) => e.getAttribute("aria-label"))`);
check(JSON.stringify(names) === JSON.stringify(["Direction pad", "Enter", "Esc", "Menu", "Rain", "Dry"]),
      `the touch controls are shown, each with its name (${names})`);
check((await page.evaluate(`document.getElementById("pad-help").textContent`)).includes("press a button"),
      "until a controller is seen, the help line says to press a button on it");
await page.evaluate(`document.getElementById("record").click()`);

const centre = async (label) => page.evaluate(`(() => {
  const r = document.querySelector('[aria-label="${label}"]').getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2, r: r.width / 2 };
})()`);
const touches = (points) => points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
const touch = (type, points) => page.send("Input.dispatchTouchEvent", { type, touchPoints: touches(points) });
const tapControl = async (label, ms = 60) => {
  const c = await centre(label);
  await touch("touchStart", [[c.x, c.y, 1]]);
  await sleep(ms);
  await touch("touchEnd", []);
};
const picture = async () => page.readCanvas();

check((await waitForPicture(page, snap("presents"), snap("presents"), 10)).differ === 0, "the presents screen");
await tapControl("Enter");
check((await waitForPicture(page, snap("menu_a"), snap("menu_b"), 10)).differ === 0,
      "the Enter control leads to the main menu");
await tapControl("Enter");
check((await waitForPicture(page, snap("slots_a"), snap("slots_b"), 10)).differ === 0,
      "and to the slot menu");
await tapControl("Enter");
check((await waitForPicture(page, snap("intro_page1"), snap("intro_page1"), 20)).differ === 0,
      "and to the introduction's first page");
await tapControl("Enter");
check((await waitForPicture(page, snap("intro_page2"), snap("intro_page2"), 20)).differ === 0,
      "and to its second page");
await tapControl("Enter");
check((await waitForPicture(page, snap("town_a"), snap("town_b"), 10)).differ === 0,
      "and into the town");

// Screenshots, each also a mark in the recording at its moment, for tourrun to snap.
let shots = 0;
const shoot = async () => {
  await page.evaluate(`document.getElementById("shot").click()`);
  return `tourdemo-${String(shots++).padStart(4, "0")}`;
};
// A step in each direction: the pad touched at the centre and slid out at that angle.
const pad = await centre("Direction pad");
const directions = [[0, -1], [1, -1], [1, 0], [1, 1], [0, 1], [-1, 1], [-1, 0], [-1, -1]];
const stepShots = [];
for (const [dx, dy] of directions) {
  await touch("touchStart", [[pad.x, pad.y, 1]]);
  await touch("touchMove", [[pad.x + dx * pad.r * 0.3, pad.y + dy * pad.r * 0.3, 1]]);
  await touch("touchMove", [[pad.x + dx * pad.r * 0.7, pad.y + dy * pad.r * 0.7, 1]]);
  await sleep(250);
  await touch("touchEnd", []);
  await sleep(600);
  stepShots.push(await shoot());
}
// The menu opened and closed; then walking right with one finger while the other starts rain.
await tapControl("Menu");
await sleep(1500);
const menuShot = await shoot();
await tapControl("Esc");
await sleep(1500);
const closedShot = await shoot();
await touch("touchStart", [[pad.x, pad.y, 1]]);
await touch("touchMove", [[pad.x + pad.r * 0.7, pad.y, 1]]);
const rain = await centre("Rain");
await touch("touchStart", [[pad.x + pad.r * 0.7, pad.y, 1], [rain.x, rain.y, 2]]);
await sleep(120);
await touch("touchEnd", [[rain.x, rain.y, 2]]);
await sleep(300);
await touch("touchEnd", []);
await sleep(600);
await tapControl("Dry");  // the falling rain would differ from moment to moment
await sleep(600);
const twoShot = await shoot();
// Esc leaves the town, Esc again at the main menu ends the program: the recording is saved.
await tapControl("Esc");
await sleep(1500);
await tapControl("Esc");
const status = await page.until("Module.tourStatus !== undefined ? String(Module.tourStatus) : ''", 10);
check(status === "0", `Esc twice ends the program (status ${status})`);

const session = await downloaded("session.txt");
check(session !== null, "the program's end, recording, downloads session.txt");
const script = session ? session.toString() : "";
fs.rmSync(path.join(downloads, "session.txt"), { force: true });  // the next one takes its name
const presses = script.split("\n").filter((l) => /^(press|release) (Up|Down|Left|Right)$/.test(l));
// Each step: its keys down, then up; a diagonal holds both.
const held = [];
let down = new Set();
for (const line of presses) {
  const [motion, key] = line.split(" ");
  if (motion === "press") down.add(key);
  else { if (down.size) held.push([...down].sort().join("+")); down = new Set(); }
}
const wanted = ["Up", "Right+Up", "Right", "Down+Right", "Down", "Down+Left", "Left", "Left+Up", "Right"];
check(JSON.stringify(held.slice(0, 9)) === JSON.stringify(wanted),
      `the pad's eight directions, read by angle, are the cursor keys (${held.slice(0, 9).join(", ")})`);
check(/press Right\n(wait \d+ us\n)?press R\n[^]*release R\n[^]*release Right\n/.test(script),
      "two fingers at once: R pressed and released while Right is held");

// tourrun replays the downloaded session: the same screenshots at their marks, the same console.
const replay = path.join(scratch, "replay");
fs.mkdirSync(replay);
fs.writeFileSync(path.join(replay, "session.txt"), script);
const run = spawnSync(tourrun, ["--script", path.join(replay, "session.txt"), "--snap-dir", replay],
                      { cwd: dataDir, encoding: "utf8" });
check(run.status === 0, `tourrun replays the page's recording (status ${run.status}) ${run.stderr}`);
const pageConsole = consoleLines.join("\n") + "\n";
check(run.stdout === pageConsole, "the console, byte for byte, is the page's");

// A screenshot PNG, decoded by the browser, sampled once per program pixel.
async function decodeShot(name) {
  const bytes = await downloaded(`${name}.png`);
  if (!bytes) return null;
  const text = await page.evaluate(`(async () => {
    const image = new Image();
    image.src = "data:image/png;base64,${bytes.toString("base64")}";
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width; c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const w = c.width / 5, h = c.height / 6;
    const out = new Uint8Array(w * h * 4);
    let exact = true;
    for (let y = 0; y < c.height; ++y) for (let x = 0; x < c.width; ++x) {
      const at = ((y / 6 | 0) * w + (x / 5 | 0)) * 4, from = (y * c.width + x) * 4;
      for (let k = 0; k < 4; ++k) {
        if (x % 5 === 0 && y % 6 === 0) out[at + k] = d[from + k];
        else if (out[at + k] !== d[from + k]) exact = false;
      }
    }
    let s = "";
    for (let i = 0; i < out.length; i += 8192) s += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
    return image.width + "," + image.height + "," + exact + "," + btoa(s);
  })()`);
  const [width, height, exact, data] = text.split(",");
  return { shotWidth: Number(width), shotHeight: Number(height), exact: exact === "true",
           width: Number(width) / 5, height: Number(height) / 6, rgba: Buffer.from(data, "base64") };
}
const replayed = (name) => ({ scr: fs.readFileSync(path.join(replay, `${name}.scr`)),
                              pal: fs.readFileSync(path.join(replay, `${name}.pal`)) });
// The colours the town cycles differ from moment to moment: compared are the pixels whose
// colour is the same in every snapshot of the replay.
const allShots = [...stepShots, menuShot, closedShot, twoShot];
let allThere = true;
for (const name of allShots) allThere &&= fs.existsSync(path.join(replay, `${name}.scr`));
check(allThere, "tourrun snaps each screenshot's mark");
if (allThere) {
  const pals = allShots.map((name) => replayed(name).pal);
  const steady = (name) => {
    const s = replayed(name);
    const pal = Buffer.from(s.pal);
    for (let i = 0; i < 256; ++i) {
      if (pals.some((p) => p[i * 3] !== pal[i * 3] || p[i * 3 + 1] !== pal[i * 3 + 1] || p[i * 3 + 2] !== pal[i * 3 + 2])) {
        pal[i * 3] = 0xFF;  // out of a 6-bit range: no page pixel can match, and compare() skips
      }
    }
    return { scr: s.scr, pal };
  };
  let sized = true, same = true;
  const differing = [];
  for (const name of allShots) {
    const shot = await decodeShot(name);
    sized &&= shot !== null && shot.shotWidth === 1600 && shot.shotHeight === 1200 && shot.exact;
    if (!shot) { same = false; continue; }
    const s = steady(name);
    const result = compare(shot, s, replayed(name));
    differing.push(result.differ);
    same &&= result.differ === 0 && result.compared > 30000;
  }
  check(sized, "each screenshot is a PNG of 1600x1200, each program pixel 5 wide and 6 tall");
  check(same, `each screenshot is tourrun's snapshot at its mark (differing pixels: ${differing.join(" ")})`);
}

// --- No touch ------------------------------------------------------------------------------
await page.send("Emulation.setTouchEmulationEnabled", { enabled: false });
await page.send("Page.navigate", { url: site });
await started();
check(await page.evaluate(`!Module.tourTouchShown() && document.getElementById("touch").hidden`),
      "without touch there are no touch controls");

// Record pressed again, mid-game: the session so far, ending there, which tourrun replays to
// the same screen.
await page.evaluate(`document.getElementById("record").click()`);
check((await waitForPicture(page, snap("presents"), snap("presents"), 10)).differ === 0, "the presents screen, keyboard only");
await page.tap("Enter");
check((await waitForPicture(page, snap("menu_a"), snap("menu_b"), 10)).differ === 0, "Enter leads to the main menu");
await page.evaluate(`document.getElementById("record").click()`);
const stopped = await downloaded("session.txt");
const stoppedText = stopped ? stopped.toString() : "";
check(/^# tourdemo session[^]*\npress Enter\n[^]*\nrelease Enter\n[^]*snap end\nquit\n$/.test(stoppedText),
      "Record pressed again downloads the session so far, ended there");
const stoppedDir = path.join(scratch, "stopped");
fs.mkdirSync(stoppedDir);
fs.writeFileSync(path.join(stoppedDir, "session.txt"), stoppedText);
const stoppedRun = spawnSync(tourrun, ["--script", path.join(stoppedDir, "session.txt"), "--snap-dir", stoppedDir],
                             { cwd: dataDir, encoding: "utf8" });
const stoppedEnd = fs.existsSync(path.join(stoppedDir, "end.scr")) && fs.readFileSync(path.join(stoppedDir, "end.scr"));
check(stoppedRun.status === 0 && stoppedEnd && stoppedEnd.equals(snap("menu_a").scr),
      "tourrun replays it to the main menu");

// --- Watching a recording ------------------------------------------------------------------
fs.writeFileSync(path.join(scratch, "watched.txt"), watched);
const watchRun = spawnSync(tourrun, ["--script", path.join(scratch, "watched.txt"), "--snap-dir", scratch],
                           { cwd: dataDir, encoding: "utf8" });
check(watchRun.status === 0, "tourrun replays the watched recording");
await page.send("Page.navigate", { url: `${site}?play=${encodeURIComponent(server.url("files") + "watched.txt")}` });
await started();
await page.key("keyDown", "Escape");  // the player's keys are not the recording's
await page.key("keyUp", "Escape");
const watchedEnd = await page.until("Module.tourStatus !== undefined ? String(Module.tourStatus) : ''", 45);
check(watchedEnd === "0", `the watched recording plays to its quit (status ${watchedEnd})`);
const end = { scr: fs.readFileSync(path.join(scratch, "end.scr")), pal: fs.readFileSync(path.join(scratch, "end.pal")) };
const endShown = compare(await picture(), end, end);
check(endShown.differ === 0, `it ends on tourrun's end picture, pixel for pixel (${endShown.differ} differ)`);

// A recording chosen with the file picker is watched as well: the page starts afresh to play it.
const short = "# tourdemo session: tourrun --speed 2 --script session.txt\nwait 2000000 us\npress Enter\n" +
              "wait 100000 us\nrelease Enter\nwait 1500000 us\nsnap end\nquit\n";
fs.writeFileSync(path.join(scratch, "short.txt"), short);
spawnSync(tourrun, ["--script", path.join(scratch, "short.txt"), "--snap-dir", path.join(scratch, "short")],
          { cwd: dataDir, encoding: "utf8" });
await page.send("Page.navigate", { url: site });
await started();
const { root } = await page.send("DOM.getDocument");
const { nodeId } = await page.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#watch-file" });
await page.send("DOM.setFileInputFiles", { nodeId, files: [path.join(scratch, "short.txt")] });
await sleep(500);
await started();
const pickedEnd = await page.until("Module.tourStatus !== undefined ? String(Module.tourStatus) : ''", 20);
const shortEnd = { scr: fs.readFileSync(path.join(scratch, "short", "end.scr")),
                   pal: fs.readFileSync(path.join(scratch, "short", "end.pal")) };
const pickedShown = compare(await picture(), shortEnd, shortEnd);
check(pickedEnd === "0" && pickedShown.differ === 0,
      `a recording chosen with the file picker plays to tourrun's end picture (${pickedShown.differ} differ)`);

// --- Focus inside a frame ------------------------------------------------------------------
await page.send("Page.navigate", { url: server.url("outer") });
const inner = (expression) => page.evaluate(`(() => { const w = document.getElementById("game").contentWindow; return ${expression}; })()`);
for (let i = 0; i < 150; ++i) {
  if (await inner("w.Module && w.Module.tourFirstPicture > 0").catch(() => false)) break;
  await sleep(100);
}
const readInner = async () => {
  const text = await inner(`(() => {
    const c = w.document.getElementById("picture");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
    return c.width + "," + c.height + "," + btoa(s);
  })()`);
  const [width, height, data] = text.split(",");
  return { width: Number(width), height: Number(height), rgba: Buffer.from(data, "base64") };
};
const waitInner = async (a, b, seconds) => {
  let result;
  for (const stop = Date.now() + seconds * 1000; Date.now() < stop; await sleep(100)) {
    result = compare(await readInner(), a, b);
    if (result.differ === 0) break;
  }
  return result;
};
const click = async (x, y) => {
  for (const type of ["mousePressed", "mouseReleased"]) {
    await page.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
  }
};
check((await waitInner(snap("presents"), snap("presents"), 10)).differ === 0, "the game starts inside a frame");
await click(60, 30);  // outside the frame
await page.tap("Enter");
await sleep(1000);
check((await waitInner(snap("presents"), snap("presents"), 1)).differ === 0,
      "with the focus outside the frame, keys are not the game's");
await click(380, 360);  // on the game
await page.tap("Enter");
check((await waitInner(snap("menu_a"), snap("menu_b"), 10)).differ === 0,
      "a click on the game gives it the keys again");

// --- A controller on a touch device: found by polling, it takes the touch controls' place ----
await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `
  window.tourPad = null;
  navigator.getGamepads = () => [window.tourPad];` });
await page.send("Page.navigate", { url: site });
await started();
check(await page.evaluate("Module.tourTouchShown()"), "touch controls while no controller is there");
// A browser lists a controller once a button is pressed on it, and may send no event then.
await page.evaluate(`tourPad = { connected: true, axes: [0, 0],
                                 buttons: Array.from({ length: 16 }, () => ({ pressed: false })) }`);
const seen = await page.until(`!Module.tourTouchShown() &&
  document.getElementById("pad-help").textContent.includes("A confirms")`, 5);
check(seen, "a controller found by polling hides the touch controls and the help line tells its buttons");

console.log(failures.length === 0 ? "hands test passed" : `hands test failed: ${failures.length}`);
await finish(failures.length === 0 ? 0 : 1);
