/** Splits a server-sent event stream into the payloads of its data lines. */
export class SseDecoder {
  private buffer = '';
  done = false;

  push(text: string): string[] {
    if (this.done) return [];
    this.buffer += text;
    const payloads: string[] = [];
    let nl: number;
    while ((nl = this.buffer.indexOf('\n')) >= 0) {
      const line = this.buffer.slice(0, nl).trim();
      this.buffer = this.buffer.slice(nl + 1);
      if (!line || line.startsWith(':') || !line.startsWith('data:')) continue;
      const data = line.slice(5).trim();
      if (data === '[DONE]') {
        this.done = true;
        this.buffer = '';
        break;
      }
      payloads.push(data);
    }
    return payloads;
  }
}
