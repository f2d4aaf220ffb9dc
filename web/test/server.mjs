// A static server for the page on 127.0.0.1 that compresses as a real one does (gzip when the
// browser asks for it) and counts the compressed bytes it sends, for the first-visit budget.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".xml": "text/xml",
  ".zip": "application/zip", ".png": "image/png", ".mp3": "audio/mpeg",
};

export async function serve(root) {
  const counter = { bytes: 0, requests: [] };
  // Compressed once per file and change, as a server with precompressed files would send it.
  const packed = new Map();
  const gzipped = (file, body, mtime) => {
    const known = packed.get(file);
    if (known && known.mtime === mtime) return known.body;
    const fresh = gzipSync(body);
    packed.set(file, { mtime, body: fresh });
    return fresh;
  };
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    const file = join(root, path.endsWith("/") ? path + "index.html" : path);
    if (!file.startsWith(root)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error("not a file");
      let body = await readFile(file);
      const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache" };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        body = gzipped(file, body, info.mtimeMs);
        headers["Content-Encoding"] = "gzip";
      }
      counter.bytes += body.length;
      counter.requests.push(path);
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, counter,
           close: () => new Promise((resolve) => server.close(resolve)) };
}
