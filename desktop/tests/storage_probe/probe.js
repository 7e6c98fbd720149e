// Test page for the local-storage restart check: notes in the database what
// it found in local storage, then writes its own value if there was none.
// The test reads the database afterwards with the device's key.
const KEY = 'velmarind-storage-probe';
const { invoke } = window.__KESTRIN_INTERNALS__;

const found = localStorage.getItem(KEY);
const wrote = found === null ? `kept-${Date.now()}` : null;
if (wrote !== null) localStorage.setItem(KEY, wrote);

await invoke('db_init', {});
await invoke('db_execute', {
  sql: 'CREATE TABLE IF NOT EXISTS storage_probe (run INTEGER PRIMARY KEY, found TEXT, wrote TEXT)',
  params: [],
});
await invoke('db_execute', { sql: 'INSERT INTO storage_probe (found, wrote) VALUES (?, ?)', params: [found, wrote] });
