#!/usr/bin/env node
import { ConfigError, loadConfig, USAGE } from './config.js';
import { startBackend } from './server.js';

async function main(): Promise<void> {
  const argv = process.argv.slice(2);
  if (argv.includes('--help') || argv.includes('-h')) {
    console.log(USAGE);
    return;
  }
  const config = loadConfig(argv, process.env);
  const backend = await startBackend(config);
  const where = config.storage.kind === 'pglite' ? config.storage.dataDir : 'PostgreSQL';
  console.log(`[backend] listening on ${backend.url} (${where})${config.control ? ' with the control surface' : ''}`);
  console.log(`[backend] mail outbox: ${backend.url}/_outbox`);
  let stopping = false;
  const stop = () => {
    if (stopping) return;
    stopping = true;
    backend.close().then(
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
