/** Record types the e-mail domain check asks for. */
const TYPES: Record<string, number> = { A: 1, MX: 15, AAAA: 28 };

export interface DnsRecord {
  type: 'A' | 'MX' | 'AAAA';
  data: string;
}

/**
 * A small DNS-over-HTTPS zone for the e-mail domain check. Names given
 * records answer with them; names under the reserved ".invalid" top-level
 * domain, or marked missing, do not exist; any other name has a mail server.
 */
export class DnsZone {
  private readonly records = new Map<string, DnsRecord[]>();
  private readonly missing = new Set<string>();

  set(name: string, records: DnsRecord[] | null): void {
    const key = canonical(name);
    this.records.delete(key);
    this.missing.delete(key);
    if (records === null) this.missing.add(key);
    else this.records.set(key, records);
  }

  clear(): void {
    this.records.clear();
    this.missing.clear();
  }

  /** The JSON answer of a query, as a DNS-over-HTTPS resolver gives it. */
  answer(name: string, typeName: string) {
    const key = canonical(name);
    const type = TYPES[typeName.toUpperCase()] ?? Number(typeName);
    const question = [{ name: `${key}.`, type }];
    const base = { TC: false, RD: true, RA: true, AD: false, CD: false, Question: question };
    if (this.missing.has(key) || key === 'invalid' || key.endsWith('.invalid') || !key.includes('.')) {
      return { Status: 3, ...base };
    }
    const records = this.records.get(key) ?? [{ type: 'MX', data: `10 mx.${key}.` }];
    const answers = records
      .filter((record) => TYPES[record.type] === type)
      .map((record) => ({ name: `${key}.`, type, TTL: 300, data: record.data }));
    return { Status: 0, ...base, ...(answers.length ? { Answer: answers } : {}) };
  }
}

function canonical(name: string): string {
  return name.trim().toLowerCase().replace(/\.$/, '');
}
