// What the page's tests share: Debian's Chromium headless, driven over its DevTools protocol
// (node's own WebSocket, no package), tourrun's snapshots to compare the page's pictures with,
// and a static server for the site.
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

export const SKIP = 77;
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function findChromium() {
  return ["chromium", "chromium-browser"].find(
    (name) => spawnSync("sh", ["-c", `command -v ${name}`]).status === 0);
}

// Runs tourrun over `script` in dataDir, its snapshots into `dir`; returns snap(name), the
// screen's bytes and the palette's.
export function tourrunSnaps(tourrun, dataDir, dir, script) {
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, "script.txt"), script);
  const run = spawnSync(tourrun, ["--script", path.join(dir, "script.txt"), "--snap-dir", dir],
                        { cwd: dataDir, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`tourrun failed (${run.status}): ${run.stderr}`);
  return (name) => ({
    scr: fs.readFileSync(path.join(dir, `${name}.scr`)),
    pal: fs.readFileSync(path.join(dir, `${name}.pal`)),
  });
}

// The DAC's 6-bit component as the hosts show it.
const eight = (c) => (c << 2) | (c >> 4);

// How many of the pixels that show the same colour in both snapshots differ on the canvas
// (colour cycling changes the others from moment to moment), and how many were compared.
export function compare(canvas, a, b = a) {
  let compared = 0, differ = 0;
  if (canvas.width !== 320 || canvas.height !== 200) return { compared, differ: 64000 };
  for (let i = 0; i < 64000; ++i) {
    const ia = a.scr[i], ib = b.scr[i];
    if (ia !== ib) continue;
    let same = true;
    for (let k = 0; k < 3; ++k) same &&= a.pal[ia * 3 + k] === b.pal[ib * 3 + k];
    if (!same) continue;
    ++compared;
    for (let k = 0; k < 3; ++k) {
      if (canvas.rgba[i * 4 + k] !== eight(a.pal[ia * 3 + k])) { ++differ; break; }
    }
  }
  return { compared, differ };
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };

// A static server on a port the system picks. `route(request, response)` may answer a request
// itself (return true); else the file is served from what `root(request)` gives.
export async function serveSite(root, route = () => false) {
  const sockets = new Set();
  const server = http.createServer((req, res) => {
    if (route(req, res)) return;
    const dir = path.resolve(root(req));
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/[^/]*\//, "/");
    const file = path.join(dir, name.endsWith("/") ? name + "index.html" : path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = server.address().port;
  return {
    port,
    url: (prefix) => `http://127.0.0.1:${port}/${prefix}/`,
    // Gone: no connection is answered, those open are cut. Back: it listens again.
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      for (const socket of sockets) socket.destroy();
    }),
    start: () => new Promise((resolve) => server.listen(port, "127.0.0.1", resolve)),
  };
}

// Chromium headless with a profile of its own in `scratch`; `connect()` gives the browser's
// DevTools session and the session of its first page.
export async function openChromium(chromium, scratch, extraFlags = []) {
  const profile = path.join(scratch, "profile");
  // A container's /dev/shm may be too small for Chromium's shared memory: it then uses /tmp.
  const flags = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                 "--no-default-browser-check", `--user-data-dir=${profile}`,
                 "--remote-debugging-port=0", "--window-size=800,700", ...extraFlags, "about:blank"];
  if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
  const browser = spawn(chromium, flags, { stdio: "ignore" });
  const exited = new Promise((resolve) => browser.on("exit", resolve));
  let port = 0;
  for (let i = 0; i < 200 && !port; ++i) {
    try {
      port = Number(fs.readFileSync(path.join(profile, "DevToolsActivePort"), "utf8").split("\n")[0]);
    } catch { await sleep(50); }
  }
  if (!port) {
    browser.kill();
    throw new Error("chromium did not open its DevTools port");
  }
  const version = await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
  const socket = new WebSocket(version.webSocketDebuggerUrl);
  await new Promise((resolve) => socket.addEventListener("open", resolve));
  let nextId = 0;
  const pending = new Map();
  const listeners = [];
  socket.addEventListener("message", (event) => {
    const message = JSON.parse(event.data);
    if (message.id && pending.has(message.id)) {
      pending.get(message.id)(message);
      pending.delete(message.id);
    } else if (message.method) {
      for (const listen of listeners) listen(message);
    }
  });
  const sendOn = (sessionId) => (method, params = {}) => new Promise((resolve, reject) => {
    const id = ++nextId;
    pending.set(id, (m) => (m.error ? reject(new Error(`${method}: ${m.error.message}`)) : resolve(m.result)));
    socket.send(JSON.stringify({ id, method, params, sessionId }));
  });
  const send = sendOn(undefined);
  const { targetInfos } = await send("Target.getTargets");
  const target = targetInfos.find((t) => t.type === "page");
  const { sessionId } = await send("Target.attachToTarget", { targetId: target.targetId, flatten: true });
  const page = pageSession(sendOn(sessionId));
  page.targetId = target.targetId;
  page.on = (method, listen) => listeners.push((m) => { if (m.sessionId === sessionId && m.method === method) listen(m.params); });
  return {
    send, page, profile,
    // Hidden as a minimised window is, and shown again.
    setHidden: async (hidden) => {
      const { windowId } = await send("Browser.getWindowForTarget", { targetId: target.targetId });
      await send("Browser.setWindowBounds", { windowId, bounds: { windowState: hidden ? "minimized" : "normal" } });
    },
    close: async () => {
      browser.kill();
      await Promise.race([exited, sleep(5000)]);
    },
  };
}

const keyCodes = { Enter: 13, Escape: 27, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, ArrowLeft: 37 };

function pageSession(send) {
  const evaluate = async (expression) =>
    (await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true })).result.value;
  const key = async (type, code) => {
    await send("Input.dispatchKeyEvent", { type, code, key: code, windowsVirtualKeyCode: keyCodes[code],
                                           nativeVirtualKeyCode: keyCodes[code] });
  };
  return {
    send, evaluate, key,
    tap: async (code) => {
      await key("keyDown", code);
      await sleep(45);  // three frames, as tourrun's tap
      await key("keyUp", code);
    },
    // The program's own picture, as the page holds it before scaling.
    readCanvas: async (id = "picture") => {
      const text = await evaluate(`(() => {
        const c = document.getElementById(${JSON.stringify(id)});
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let s = "";
        for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
        return c.width + "," + c.height + "," + btoa(s);
      })()`);
      const [width, height, data] = text.split(",");
      return { width: Number(width), height: Number(height), rgba: Buffer.from(data, "base64") };
    },
    // Waits for `expression` to be truthy; its last value.
    until: async (expression, seconds) => {
      let value;
      for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(50)) {
        try { value = await evaluate(expression); } catch { value = undefined; }
        if (value) break;
      }
      return value;
    },
  };
}

// Waits until the page's picture shows `a` (on the pixels `a` and `b` agree on); the last
// comparison.
export async function waitForPicture(page, a, b, seconds) {
  let result;
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    try { result = compare(await page.readCanvas(), a, b); } catch { continue; }
    if (result.differ === 0) return result;
  }
  return result;
}

// A check's line, and the failures so far.
export function checker() {
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures.push(what);
  };
  return { check, failures };
}
