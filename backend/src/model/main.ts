#!/usr/bin/env node
/** Starts the model stand-in with its local model on the address the app is built to use. */
import { startModelStandIn } from './server.js';

const origin = new URL(process.env.VELMARIND_MODEL_ORIGIN ?? 'http://127.0.0.1:54323');

startModelStandIn({ mode: 'local', host: origin.hostname, port: Number(origin.port || 80), pace: 30 }).then(
  (standIn) => {
    console.log(`[model] local model listening on ${standIn.url}`);
    const stop = () => void standIn.close().then(() => process.exit(0));
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
  },
  (error: unknown) => {
    console.error('[model] could not start', error);
    process.exit(1);
  },
);
