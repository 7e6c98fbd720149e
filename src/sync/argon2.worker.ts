/** Runs key derivation off the page's thread. */
import { argon2idRaw, type Argon2Input } from './argon2Core';

interface Request extends Argon2Input {
  id: number;
}

self.onmessage = async (event: MessageEvent<Request>) => {
  const { id, ...input } = event.data;
  try {
    const key = await argon2idRaw(input);
    (self as unknown as Worker).postMessage({ id, ok: true, key }, [key.buffer]);
  } catch (error) {
    (self as unknown as Worker).postMessage({ id, ok: false, error: error instanceof Error ? error.message : String(error) });
  }
};
