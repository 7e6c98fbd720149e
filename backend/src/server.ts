import { serve } from '@hono/node-server';
import type { AddressInfo } from 'node:net';
import { createApp } from './app.js';
import type { Config, Policy } from './config.js';
import { migrate } from './migrate.js';
import { openStorage, type Storage } from './storage.js';

export interface RunningBackend {
  /** Origin the server answers on, e.g. http://127.0.0.1:54321. */
  url: string;
  storage: Storage;
  policy: Policy;
  close(): Promise<void>;
}

/** Opens the database, brings its schema up to date and starts listening. */
export async function startBackend(config: Config): Promise<RunningBackend> {
  const storage = await openStorage(config.storage);
  try {
    await migrate(storage);
  } catch (error) {
    await storage.close();
    throw error;
  }
  const { app, policy } = createApp(config, storage);
  const server = await new Promise<ReturnType<typeof serve>>((resolve, reject) => {
    const s = serve({ fetch: app.fetch, port: config.port, hostname: config.host }, () => resolve(s));
    s.once('error', reject);
  });
  const address = server.address() as AddressInfo;
  const host = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  return {
    url: `http://${host}:${address.port}`,
    storage,
    policy,
    async close() {
      await new Promise<void>((resolve) => {
        server.close(() => resolve());
        (server as unknown as { closeAllConnections?: () => void }).closeAllConnections?.();
      });
      await storage.close();
    },
  };
}
