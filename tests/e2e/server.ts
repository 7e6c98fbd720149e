/**
 * A tiny static server for the built interface on 127.0.0.1, like the
 * browser build's hosting: files from dist/, the entry page for every other
 * path. It also serves /__e2e/seed.html, a page that writes seed rows through
 * the interface's own browser database worker.
 */
import { createServer, type Server } from 'node:http';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve } from 'node:path';
import type { AddressInfo } from 'node:net';

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
};

export const DIST = resolve(import.meta.dirname, '../../dist');

/** The built database worker script, found by its name. */
export function workerScript(dist: string = DIST): string {
  const name = readdirSync(join(dist, 'assets')).find((f) => /^dbWorker-.*\.js$/.test(f));
  if (!name) throw new Error('dist has no database worker; run the interface build first');
  return `/assets/${name}`;
}

function seedPage(dist: string): string {
  return `<!doctype html><meta charset="utf-8"><title>seed</title><script type="module">
const worker = new Worker(${JSON.stringify(workerScript(dist))}, { type: 'module' });
let next = 1;
const waiting = new Map();
worker.onmessage = (e) => { const w = waiting.get(e.data.id); waiting.delete(e.data.id); e.data.ok ? w.resolve(e.data.result) : w.reject(new Error(e.data.error)); };
const send = (cmd, args) => new Promise((resolve, reject) => { const id = next++; waiting.set(id, { resolve, reject }); worker.postMessage({ id, cmd, args }); });
window.seed = async (statements) => {
  await send('db_init', { customDir: null });
  for (const s of statements) await send('db_execute', { sql: s.sql, params: s.params ?? [] });
  worker.terminate();
  return true;
};
</script>`;
}

export interface StaticServer {
  origin: string;
  close(): Promise<void>;
}

export async function serveDist(dist: string = DIST): Promise<StaticServer> {
  if (!existsSync(join(dist, 'index.html'))) throw new Error(`${dist} has no index.html; run the interface build first`);
  const server: Server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    if (path === '/__e2e/seed.html') {
      res.writeHead(200, { 'Content-Type': TYPES['.html']! });
      res.end(seedPage(dist));
      return;
    }
    const file = normalize(join(dist, path));
    const inside = file.startsWith(dist + '/') && existsSync(file) && statSync(file).isFile();
    const target = inside ? file : join(dist, 'index.html');
    res.writeHead(200, { 'Content-Type': TYPES[extname(target)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(readFileSync(target));
  });
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((ok) => server.close(() => ok())),
  };
}
