// A static server for the page on 127.0.0.1 that sends what scripts/serve-web (the README's
// server) sends: a file's precompressed copy (.br, else .gz) when the browser takes it, else
// the file; and counts the bytes it sends, for the first-visit budget.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".xml": "text/xml",
  ".zip": "application/zip", ".png": "image/png", ".mp3": "audio/mpeg", ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

export async function serve(root) {
  const counter = { bytes: 0, requests: [] };
  // A copy older than its file (a file published after the build) is not sent.
  const copy = async (file, suffix, mtime) => {
    try {
      return (await stat(file + suffix)).mtimeMs >= mtime ? await readFile(file + suffix) : null;
    } catch {
      return null;
    }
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
      // Kept copies are checked each time, and a checked one that has not changed costs a 304.
      const modified = new Date(Math.floor(info.mtimeMs / 1000) * 1000);
      const since = Date.parse(req.headers["if-modified-since"] || "");
      if (since >= modified.getTime()) {
        counter.requests.push(path);
        res.writeHead(304).end();
        return;
      }
      const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache", "Last-Modified": modified.toUTCString() };
      const taken = req.headers["accept-encoding"] || "";
      let body = null;
      for (const [coding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
        if (!new RegExp(`\\b${coding}\\b`).test(taken) || !(body = await copy(file, suffix, info.mtimeMs))) continue;
        headers["Content-Encoding"] = coding;
        headers.Vary = "Accept-Encoding";
        break;
      }
      body ??= await readFile(file);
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
