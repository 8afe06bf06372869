// The web page's processor cost beside the window's, state by state, in one batch: the window
// (tourdemo --play under Xvfb: tourdemo and the X server together) and each site given (headless
// Chromium without a GPU: its browser, GPU, renderer and helper processes together), each
// through the same states at the same times: still screens, the colour-cycling menu, the typed
// introduction, fades, the town standing, walking and the rain. A benchmark, run by hand: its
// figures depend on the machine and on what else runs on it.
//
// node --experimental-websocket bench/page_cpu.mjs TOURDEMO DATA_DIR [LABEL=]SITE_DIR...
//   e.g. node --experimental-websocket bench/page_cpu.mjs build/release/apps/tourdemo \
//          build/release/data today=/tmp/old-site build/web/site
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { findChromium, openChromium, serveSite, sleep } from "../tests/web/browser.mjs";

const [tourdemo, dataDir, ...siteArgs] = process.argv.slice(2);
if (!tourdemo || !dataDir || siteArgs.length === 0) {
  console.error("usage: node --experimental-websocket bench/page_cpu.mjs TOURDEMO DATA_DIR [LABEL=]SITE_DIR...");
  process.exit(2);
}
const sites = siteArgs.map((arg) => {
  const at = arg.indexOf("=");
  return at > 0 ? { label: arg.slice(0, at), dir: path.resolve(arg.slice(at + 1)) }
                : { label: path.basename(path.resolve(arg)), dir: path.resolve(arg) };
});

// The states, one after the other: what is pressed at the start (tourrun's key names), how long
// to let it settle, and how long to measure. Times are the program's, from its start.
const plan = [
  { state: "presents screen (still)", keys: [], settle: 1500, measure: 2500 },
  { state: "main menu (colour cycling)", keys: ["tap Enter"], settle: 1000, measure: 3000 },
  { state: "slot menu (colour cycling)", keys: ["tap Enter"], settle: 1200, measure: 2000 },
  { state: "introduction typing", keys: ["tap Enter"], settle: 600, measure: 2500 },
  { state: "introduction waiting (still)", keys: [], settle: 8000, measure: 2500 },
  { state: "second page typing", keys: ["tap Enter"], settle: 600, measure: 2000 },
  { state: "fade into the town", keys: [], settle: 9500, measure: 0 },
  { state: "fade into the town", keys: ["tap Enter"], settle: 0, measure: 1000 },
  { state: "town standing (shimmer)", keys: [], settle: 1500, measure: 3000 },
  { state: "walking", keys: ["press Right"], settle: 300, measure: 3000 },
  { state: "rain, standing", keys: ["release Right", "tap R"], settle: 800, measure: 3000 },
  { state: "walking in the rain", keys: ["press Left"], settle: 300, measure: 3000 },
  { state: "fade to the main menu", keys: ["release Left", "tap T", "tap Esc"], settle: 200, measure: 1000 },
];
const tapMs = 3000 / 70;  // tap: three frames

// The plan as a tourrun script for the window, and as timed key actions for the page.
const actions = [];
const windows = [];
let at = 0;
for (const step of plan) {
  for (const key of step.keys) {
    const [verb, name] = key.split(" ");
    if (verb === "tap") {
      actions.push({ at, verb: "press", name }, { at: at + tapMs, verb: "release", name });
      at += tapMs;
    } else {
      actions.push({ at, verb, name });
    }
  }
  at += step.settle;
  if (step.measure > 0) windows.push({ state: step.state, from: at, to: at + step.measure });
  at += step.measure;
}
const end = at + 500;
let script = "";
let scriptAt = 0;
for (const a of actions) {
  if (a.at > scriptAt) script += `wait ${Math.round((a.at - scriptAt) * 1000)} us\n`;
  scriptAt = Math.max(scriptAt, a.at);
  script += `${a.verb} ${a.name}\n`;
}
script += `wait ${Math.round((end - scriptAt) * 1000)} us\nquit\n`;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tour-page-cpu-"));
fs.writeFileSync(path.join(scratch, "plan.txt"), script);

// The processes now: pid, parent, command line, processor seconds.
function processes() {
  const out = [];
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      out.push({ pid: Number(pid), parent: Number(fields[1]), cmd,
                 seconds: (Number(fields[11]) + Number(fields[12])) / 100 });  // utime, stime
    } catch {}
  }
  return out;
}
// Processor seconds of `root` and all its descendants.
function treeSeconds(root) {
  const all = processes();
  const family = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) if (!family.has(p.pid) && family.has(p.parent)) { family.add(p.pid); grew = true; }
  }
  return byKind(all.filter((p) => family.has(p.pid)));
}
// Processor seconds by kind of process: Chromium's --type, else the program's name.
function byKind(list) {
  const out = {};
  for (const p of list) {
    const kind = (p.cmd.match(/--type=([a-z-]+)/) || [null, path.basename(p.cmd.split("\0")[0])])[1];
    out[kind] = (out[kind] || 0) + p.seconds;
  }
  return out;
}

// Samples `cpu()` (processor seconds by kind of process) at each window's edges, `t0` being the
// program's start on performance.now(); the share of a core of all kinds together, and of each.
async function measure(t0, cpu) {
  const out = {};
  const kinds = {};
  for (const w of windows) {
    while (performance.now() - t0 < w.from) await sleep(5);
    const c0 = cpu(), w0 = performance.now();
    while (performance.now() - t0 < w.to) await sleep(5);
    const c1 = cpu(), seconds = (performance.now() - w0) / 1000;
    let all = 0;
    for (const kind of Object.keys(c1)) {
      const share = (100 * (c1[kind] - (c0[kind] || 0))) / seconds;
      all += share;
      kinds[kind] ??= {};
      kinds[kind][w.state] = share;
    }
    out[w.state] = all;
  }
  while (performance.now() - t0 < end) await sleep(20);
  return { all: out, kinds };
}

async function measureWindow() {
  const child = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", path.resolve(tourdemo),
                                   "--data", path.resolve(dataDir), "--play", path.join(scratch, "plan.txt")],
                      { stdio: "ignore", detached: true });
  const t0 = performance.now() + 150;  // the window's own start-up
  const result = await measure(t0, () => treeSeconds(child.pid));
  await new Promise((resolve) => { child.on("exit", resolve); setTimeout(resolve, 5000); });
  return result;
}

async function measurePage(site) {
  const dir = fs.mkdtempSync(path.join(scratch, "chromium-"));
  const server = await serveSite(() => site.dir);
  const chrome = await openChromium(findChromium(), dir);
  const { page } = chrome;
  await page.send("Page.enable");
  await page.send("Page.navigate", { url: server.url("bench") });
  const t0 = await page.until("typeof Module === 'object' && Module.tourFirstPicture && performance.now() - Module.tourFirstPicture", 20)
             .then((since) => performance.now() - (since || 0));
  const codes = { Enter: "Enter", Esc: "Escape", Right: "ArrowRight", Left: "ArrowLeft", R: "KeyR", T: "KeyT" };
  const keys = (async () => {
    for (const a of actions) {
      while (performance.now() - t0 < a.at) await sleep(2);
      await page.key(a.verb === "press" ? "keyDown" : "keyUp", codes[a.name]);
    }
  })();
  const result = await measure(t0, () => byKind(processes().filter((p) => p.cmd.includes(chrome.profile))));
  await keys;
  await chrome.close();
  await server.stop();
  return result;
}

const results = [{ label: "window", figures: await measureWindow() }];
for (const site of sites) results.push({ label: site.label, figures: await measurePage(site) });
fs.rmSync(scratch, { recursive: true, force: true });

const states = [...new Set(windows.map((w) => w.state))];
const header = ["state", ...results.map((r) => `${r.label} % of a core`)];
if (sites.length > 1) header.push(`${results.at(-1).label} / ${results.at(-2).label}`);
console.log(`| ${header.join(" | ")} |`);
console.log(`|${header.map(() => " --- ").join("|")}|`);
for (const state of states) {
  const row = [state, ...results.map((r) => r.figures.all[state].toFixed(1))];
  if (sites.length > 1) row.push((results.at(-1).figures.all[state] / results.at(-2).figures.all[state]).toFixed(2));
  console.log(`| ${row.join(" | ")} |`);
}
// Where it goes: each kind of process, for each of them.
console.log("");
const parts = results.flatMap((r) => Object.keys(r.figures.kinds).sort().map((kind) => ({ label: `${r.label} ${kind}`, of: r.figures.kinds[kind] })));
console.log(`| state | ${parts.map((p) => p.label).join(" | ")} |`);
console.log(`|${[0, ...parts].map(() => " --- ").join("|")}|`);
for (const state of states) console.log(`| ${state} | ${parts.map((p) => (p.of[state] ?? 0).toFixed(1)).join(" | ")} |`);
