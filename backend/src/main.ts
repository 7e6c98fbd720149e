#!/usr/bin/env node
import { randomBytes } from 'node:crypto';
import { ConfigError, googleSettings, loadConfig, USAGE } from './config.js';
import { startGoogleStandIn, type RunningGoogleStandIn } from './google/standIn.js';
import { startBackend } from './server.js';

async function main(): Promise<void> {
  const argv = process.argv.slice(2);
  if (argv.includes('--help') || argv.includes('-h')) {
    console.log(USAGE);
    return;
  }
  const config = loadConfig(argv, process.env);
  // Google's consent page, token endpoint and Calendar API run beside the
  // backend, at the origin the app is built to use; the secret lives only here.
  const google = googleSettings(process.env);
  let googleStandIn: RunningGoogleStandIn | null = null;
  if (google) {
    const secret = randomBytes(24).toString('base64url');
    const origin = new URL(google.tokenOrigin);
    try {
      googleStandIn = await startGoogleStandIn({
        host: origin.hostname,
        port: Number(origin.port || 80),
        clients: [{ id: google.clientId, secret }],
        consent: 'ask',
        control: config.control,
      });
      config.google = { tokenOrigin: googleStandIn.url, clients: { desktop: { id: google.clientId, secret } } };
      console.log(`[backend] Google stand-in on ${googleStandIn.url}`);
    } catch (error) {
      console.warn(`[backend] Google stand-in not started: ${(error as Error).message}`);
    }
  }
  const backend = await startBackend(config);
  const where = config.storage.kind === 'pglite' ? config.storage.dataDir : 'PostgreSQL';
  console.log(`[backend] listening on ${backend.url} (${where})${config.control ? ' with the control surface' : ''}`);
  console.log(`[backend] mail outbox: ${backend.url}/_outbox`);
  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    Promise.all([backend.close(), googleStandIn?.close()]).then(
      () => process.exit(0),
      () => process.exit(1),
    );
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((error: unknown) => {
  console.error(error instanceof ConfigError ? `[backend] ${error.message}\n\n${USAGE}` : error);
  process.exit(1);
});
