/**
 * Offline stand-in for Google's OAuth endpoints and the Calendar API v3:
 * the consent page, the token and revoke endpoints, the calendar list,
 * calendars, events with a change log and sync tokens, singleEvents=false
 * listing and recurring-event instances, on Google's routes and with its
 * error bodies. A control surface seeds data, chooses how consent answers
 * and injects faults. Tokens, codes and verifiers never reach the request log.
 */
import { serve } from '@hono/node-server';
import type { AddressInfo } from 'node:net';
import { Hono } from 'hono';
import { cors } from 'hono/cors';
import { calendarApiRoutes } from './calendarApi.js';
import { controlRoutes, recordAndInject } from './control.js';
import { oauthRoutes } from './oauth.js';
import { GoogleState, type GoogleStandInOptions } from './state.js';

export { redactFields } from './control.js';
export { GoogleState, type ConsentMode, type GoogleClient, type GoogleFault, type GoogleStandInOptions, type LoggedRequest } from './state.js';

export function googleStandInApp(state: GoogleState): Hono {
  const app = new Hono();

  // The API and token endpoints answer web pages of any origin, as Google's do.
  app.use('*', cors({ origin: '*', allowHeaders: ['authorization', 'content-type', 'if-match'], allowMethods: ['GET', 'POST', 'PATCH', 'PUT', 'DELETE'] }));

  app.use('*', recordAndInject(state));

  app.route('/', oauthRoutes(state));
  app.route('/calendar/v3', calendarApiRoutes(state));

  if (state.options.control) app.route('/_control/google', controlRoutes(state));

  app.get('/', (c) =>
    c.text('Google stand-in\n\n/o/oauth2/v2/auth: consent\n/token, /revoke: OAuth endpoints\n/calendar/v3: Calendar API\n'),
  );
  return app;
}

export interface RunningGoogleStandIn {
  url: string;
  state: GoogleState;
  close(): Promise<void>;
}

export async function startGoogleStandIn(options: GoogleStandInOptions): Promise<RunningGoogleStandIn> {
  const state = new GoogleState(options);
  const app = googleStandInApp(state);
  const server = await new Promise<ReturnType<typeof serve>>((resolve, reject) => {
    const s = serve({ fetch: app.fetch, port: options.port ?? 0, hostname: options.host ?? '127.0.0.1' }, () => resolve(s));
    s.once('error', reject);
  });
  const address = server.address() as AddressInfo;
  return {
    url: `http://${address.address}:${address.port}`,
    state,
    async close() {
      await new Promise<void>((resolve) => {
        server.close(() => resolve());
        (server as unknown as { closeAllConnections?: () => void }).closeAllConnections?.();
      });
    },
  };
}
