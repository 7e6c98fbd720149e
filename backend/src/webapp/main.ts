#!/usr/bin/env node
/** Starts the web application stand-in on the address the app is built to frame. */
import { fileURLToPath } from 'node:url';
import { startWebApp } from './server.js';

const origin = new URL(process.env.VELMARIND_WEBAPP_ORIGIN ?? 'http://127.0.0.1:54322');
const backendOrigin = process.env.VELMARIND_BACKEND_ORIGIN ?? 'http://127.0.0.1:54321';
const captchaPage = process.env.VELMARIND_CAPTCHA_PAGE ?? fileURLToPath(new URL('../../../dist/captcha.html', import.meta.url));

startWebApp({ host: origin.hostname, port: Number(origin.port || 80), captchaPage, backendOrigin }).then(
  (app) => {
    console.log(`[web-app] captcha page on ${app.url}/captcha.html`);
    const stop = () => void app.close().then(() => process.exit(0));
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
  },
  (error: unknown) => {
    console.error('[web-app] could not start', error);
    process.exit(1);
  },
);
