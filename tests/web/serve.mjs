// A small web server for the browser build: serves one folder on 127.0.0.1, compressed as a web
// server would send it, with the content types browsers insist on (WebAssembly streams only as
// application/wasm). `node serve.mjs FOLDER [PORT]` serves until stopped; play.mjs imports it.
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {extname, join, normalize, resolve, sep} from "node:path";
import {gzipSync} from "node:zlib";
import {pathToFileURL} from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Starts serving `folder`; resolves to {server, url, sent} once listening (port 0: any free port).
// `sent` counts the bytes of the bodies sent, after compression.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const compressed = new Map();  // path -> gzip body, made once
  const counter = {bytes: 0};
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      const file = normalize(join(root, path === "/" ? "/plumwick.html" : path));
      // Nothing outside the folder, whatever the address says.
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error("outside"), {status: 403});
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) throw Object.assign(new Error("missing"), {status: 404});
      let body = await readFile(file);
      const headers = {"Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache"};
      if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        if (!compressed.has(file)) compressed.set(file, gzipSync(body));
        body = compressed.get(file);
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(body);
      counter.bytes += body.length;
    } catch (error) {
      response.writeHead(error.status || 500, {"Content-Type": "text/plain"});
      response.end(error.status ? error.message : "server error");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      done({server, url: `http://127.0.0.1:${server.address().port}/`, sent: counter});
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
  console.log(`serving ${resolve(folder)} at ${url} (Ctrl+C stops)`);
}
