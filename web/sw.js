// The page's service worker: it keeps one build's files in a cache named after that build, so
// that after one visit the game loads and plays with no network. A new build is fetched whole,
// each file checked against the build's digests, before it replaces the old one; the page is
// never served a mix of the two.
"use strict";
const version = "@TOUR_VERSION@";
// Each file of the build, with its length and SHA-256 digest.
const files = @TOUR_FILES@;
const prefix = "tour " + self.registration.scope + " ";
const cacheName = prefix + version;
const known = new Set(files.map(f => f.name));

const hex = bytes => Array.from(new Uint8Array(bytes), b => b.toString(16).padStart(2, "0")).join("");

async function fetchChecked(file) {
  const response = await fetch(file.name, { cache: "no-store" });
  if (!response.ok) throw new Error(`${file.name}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (bytes.byteLength !== file.size || hex(await crypto.subtle.digest("SHA-256", bytes)) !== file.sha256) {
    throw new Error(`${file.name} is not this build's`);
  }
  const type = response.headers.get("Content-Type");
  return new Response(bytes, { headers: type ? { "Content-Type": type } : {} });
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    // All files first, then the cache: a server part way through an update fails the install.
    const responses = await Promise.all(files.map(fetchChecked));
    await caches.delete(cacheName);
    const cache = await caches.open(cacheName);
    await Promise.all(files.map((f, i) => cache.put(f.name, responses[i])));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// This build's files from its cache (the page's address with any query is the page); anything
// else, and sw.js itself, from the network.
self.addEventListener("fetch", event => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  if (!known.has(name)) return;
  event.respondWith((async () => {
    const cached = await (await caches.open(cacheName)).match(name);
    return cached || fetch(event.request);
  })());
});
