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
      const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache" };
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
