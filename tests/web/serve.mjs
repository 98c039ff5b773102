// A small local web server for the browser build, for trying the page on this machine and for the
// browser test; it is not meant to face the internet. It serves one folder on 127.0.0.1 as a real
// web server would: compressed, with the content types browsers insist on (WebAssembly streams
// only as application/wasm), and with validators (ETag, Last-Modified) that let the browser and
// the page's offline copy ask "has this changed?" and get a short "no" (304).
// `node serve.mjs FOLDER [PORT]` serves until stopped; play.mjs imports it.
import {createServer} from "node:http";
import {createHash} from "node:crypto";
import {readFile, stat} from "node:fs/promises";
import {extname, join, normalize, resolve, sep} from "node:path";
import {gzipSync} from "node:zlib";
import {pathToFileURL} from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
};

// Starts serving `folder`; resolves to {server, url, sent, serveFolder, stall} once listening
// (port 0: any free port). `sent.bytes` counts the bodies sent, after compression;
// `serveFolder(f)` serves another folder from then on (a new build on the same address);
// `stall.files` names files whose body stops after its first bytes and never ends (a test's
// stalled download), `stall.fail` files answered with a failure.
export function serve(folder, port = 0) {
  let root = resolve(folder);
  const made = new Map();  // path -> {mtime, size, body, gzip, etag}, made once per file version
  const counter = {bytes: 0};
  const stall = {files: new Set(), fail: new Set()};

  async function prepared(file, info) {
    const known = made.get(file);
    if (known && known.mtime === info.mtimeMs && known.size === info.size) return known;
    const body = await readFile(file);
    const entry = {mtime: info.mtimeMs, size: info.size, body, gzip: null,
                   etag: '"' + createHash("sha1").update(body).digest("base64url") + '"'};
    made.set(file, entry);
    return entry;
  }

  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      const name = path === "/" ? "plumwick.html" : path.slice(1);
      const file = normalize(join(root, name));
      // Nothing outside the folder, whatever the address says.
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error("outside"), {status: 403});
      if (stall.fail.has(name)) throw Object.assign(new Error("unavailable"), {status: 503});
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) throw Object.assign(new Error("missing"), {status: 404});
      const entry = await prepared(file, info);
      const zipped = /\bgzip\b/.test(request.headers["accept-encoding"] || "");
      // One validator per encoding: a compressed body is another representation.
      const etag = zipped ? entry.etag.replace(/"$/, '-gz"') : entry.etag;
      const headers = {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        // The browser keeps a copy but asks each time whether it is still the one.
        "Cache-Control": "no-cache",
        "ETag": etag,
        "Last-Modified": new Date(Math.floor(info.mtimeMs / 1000) * 1000).toUTCString(),
        "Vary": "Accept-Encoding",
        "X-Content-Type-Options": "nosniff",
      };
      const unchanged = request.headers["if-none-match"]
        ? request.headers["if-none-match"].split(/\s*,\s*/).includes(etag)
        : request.headers["if-modified-since"] && Date.parse(request.headers["if-modified-since"]) >= Math.floor(info.mtimeMs / 1000) * 1000;
      if (unchanged) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      let body = entry.body;
      if (zipped) {
        if (!entry.gzip) entry.gzip = gzipSync(entry.body);
        body = entry.gzip;
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      if (stall.files.has(name)) {
        response.write(body.subarray(0, Math.min(body.length, 65536)));
        counter.bytes += Math.min(body.length, 65536);
        return;  // never ends
      }
      response.end(body);
      counter.bytes += body.length;
    } catch (error) {
      response.writeHead(error.status || 500, {"Content-Type": "text/plain"});
      response.end(error.status ? error.message : "server error");
    }
  });
  const connections = new Set();
  server.on("connection", (socket) => {
    connections.add(socket);
    socket.on("close", () => connections.delete(socket));
  });
  // Stalled answers would hold the server open for ever.
  const close = server.close.bind(server);
  server.close = (...args) => {
    for (const socket of connections) socket.destroy();
    return close(...args);
  };
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      done({server, url: `http://127.0.0.1:${server.address().port}/`, sent: counter, stall,
            serveFolder: (next) => { root = resolve(next); }});
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const {url} = await serve(folder, Number(port || 8080));
  console.log(`A local server for trying the game on this machine (not for the internet):`);
  console.log(`serving ${resolve(folder)} at ${url} (Ctrl+C stops)`);
}
