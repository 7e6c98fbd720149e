/** Test support: the scripted model stand-in on an ephemeral port, with the client pointed at it. */
import { afterAll, beforeAll, beforeEach } from 'vitest';
import { startModelStandIn, type ModelStandIn, type ModelStandInOptions } from '../../../backend/src/model/server';
import { setModelService } from './client';

export function useStandIn(options: ModelStandInOptions = {}): () => ModelStandIn {
  let standIn: ModelStandIn | undefined;
  beforeAll(async () => {
    standIn = await startModelStandIn({ mode: 'scripted', ...options });
    setModelService({ origin: standIn.url, siteUrl: 'http://site.test' });
  });
  beforeEach(() => {
    standIn!.reset();
  });
  afterAll(async () => {
    setModelService(null);
    await standIn?.close();
  });
  return () => standIn!;
}
