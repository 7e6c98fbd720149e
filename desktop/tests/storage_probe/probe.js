// Test page for the local-storage restart check: notes in the database what
// it found in local storage, then writes its own value if there was none.
// The test reads the database afterwards with the device's key. When the
// test created the table probe_restart before the start, the value is
// written only after the note, and the app restarts through the process
// service at once.
const KEY = 'velmarind-storage-probe';
const { invoke } = window.__KESTRIN_INTERNALS__;

const found = localStorage.getItem(KEY);
const wrote = found === null ? `kept-${Date.now()}` : null;

await invoke('db_init', {});
const asked = await invoke('db_query', {
  sql: "SELECT count(*) FROM sqlite_master WHERE name = 'probe_restart'",
  params: [],
});
const restart = asked[0][0] > 0;
if (wrote !== null && !restart) localStorage.setItem(KEY, wrote);
await invoke('db_execute', {
  sql: 'CREATE TABLE IF NOT EXISTS storage_probe (run INTEGER PRIMARY KEY, found TEXT, wrote TEXT)',
  params: [],
});
await invoke('db_execute', { sql: 'INSERT INTO storage_probe (found, wrote) VALUES (?, ?)', params: [found, wrote] });
if (wrote !== null && restart) {
  localStorage.setItem(KEY, wrote);
  await invoke('plugin:process|restart', {});
}
