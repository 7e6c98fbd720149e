#!/usr/bin/env node
// Turns the build-settings file into a compiled C++ table, so deployment
// addresses and keys are never code constants. Every value is checked here:
// a malformed address fails the build with a message naming the key, instead
// of ending up in the security policy or the opener's allow list.
//
// usage: gen-build-settings.mjs <build-settings.json> <out.cpp>
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname } from 'node:path';

const [settingsFile, outFile] = process.argv.slice(2);
if (!settingsFile || !outFile) {
  console.error('usage: gen-build-settings.mjs <build-settings.json> <out.cpp>');
  process.exit(2);
}

function fail(message) {
  console.error(`build settings (${settingsFile}): ${message}`);
  process.exit(1);
}

let raw;
try {
  raw = JSON.parse(readFileSync(settingsFile, 'utf8'));
} catch (e) {
  fail(`cannot read the file: ${e.message}`);
}
if (raw === null || typeof raw !== 'object' || Array.isArray(raw)) fail('the file must hold a JSON object');

// Values go into C++ string literals: printable ASCII only keeps the escaping trivial.
function text(key, { allowEmpty = false } = {}) {
  const v = raw[key];
  if (typeof v !== 'string') fail(`"${key}" must be a text`);
  if (!allowEmpty && v.length === 0) fail(`"${key}" must not be empty`);
  if (!/^[\x20-\x7e]*$/.test(v)) fail(`"${key}" may hold printable ASCII characters only`);
  return v;
}

function parseHttpUrl(key, v) {
  let u;
  try {
    u = new URL(v);
  } catch {
    fail(`"${key}" is not an address: "${v}"`);
  }
  if (u.protocol !== 'http:' && u.protocol !== 'https:') fail(`"${key}" must be an http or https address: "${v}"`);
  if (u.username || u.password) fail(`"${key}" must not carry a user name or password: "${v}"`);
  const loopback = u.hostname === 'localhost' || /^127\.\d+\.\d+\.\d+$/.test(u.hostname) || u.hostname === '[::1]';
  if (u.protocol === 'http:' && !loopback) {
    fail(`"${key}" must use https (plain http only for loopback stand-ins): "${v}"`);
  }
  return u;
}

// scheme://host[:port] exactly as a browser writes the origin (lower case, no default port, no slash).
function origin(key, v = text(key), { wildcard = false } = {}) {
  const u = parseHttpUrl(key, v);
  const hostOk = wildcard ? /^(\*\.)?[a-z0-9.-]+$/.test(u.hostname) : /^[a-z0-9.-]+$/.test(u.hostname);
  if (!hostOk || u.origin !== v) {
    fail(`"${key}" must be an origin such as https://host or https://host:port, got "${v}"`);
  }
  return v;
}

function page(key, v = text(key)) {
  const u = parseHttpUrl(key, v);
  if (u.hash) fail(`"${key}" must not carry a fragment: "${v}"`);
  if (u.href !== v) fail(`"${key}" must be written in normal form ("${u.href}"), got "${v}"`);
  return v;
}

function list(key, each) {
  const v = raw[key];
  if (!Array.isArray(v)) fail(`"${key}" must be a list`);
  return v.map((item, i) => {
    if (typeof item !== 'string' || !/^[\x20-\x7e]+$/.test(item)) fail(`"${key}"[${i}] must be a non-empty printable text`);
    return each(`${key}[${i}]`, item);
  });
}

// The makers are named on the about screen and their pages opened from it: the
// host compiles in only the pages (for the opener's allow list) and checks the names.
function makers(key) {
  const v = raw[key];
  if (!Array.isArray(v)) fail(`"${key}" must be a list`);
  return v.map((m, i) => {
    const at = `${key}[${i}]`;
    if (m === null || typeof m !== 'object' || Array.isArray(m)) fail(`"${at}" must be an object with a name and a profile page`);
    if (typeof m.name !== 'string' || m.name.trim() === '' || /\p{Cc}/u.test(m.name)) {
      fail(`"${at}.name" must be a non-empty text without control characters`);
    }
    if (typeof m.profilePage !== 'string' || !/^[\x20-\x7e]+$/.test(m.profilePage)) fail(`"${at}.profilePage" must be a non-empty printable text`);
    return page(`${at}.profilePage`, m.profilePage);
  });
}

function supportAddress(key) {
  const v = text(key);
  if (!/^[A-Za-z0-9._+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$/.test(v)) fail(`"${key}" must be a plain e-mail address, got "${v}"`);
  return v;
}

// Base64 of a minisign public-key file: an "untrusted comment:" line and the
// key line (Base64 of "Ed" + 8-byte key id + 32-byte key), each ended by a line break.
function minisignPublicKey(key) {
  const v = text(key, { allowEmpty: true });
  if (v === '') return v;
  const bad = (why) => fail(`"${key}" must be the Base64 of a minisign public-key file (${why})`);
  if (!/^[A-Za-z0-9+/]+={0,2}$/.test(v) || v.length % 4 !== 0) bad('not Base64');
  const file = Buffer.from(v, 'base64').toString('latin1');
  const lines = file.split('\n');
  if (lines.length !== 3 || lines[2] !== '') bad('expected two lines, each ended by a line break');
  if (!lines[0].startsWith('untrusted comment:')) bad('the first line is not an untrusted comment');
  const keyBytes = Buffer.from(lines[1], 'base64');
  if (!/^[A-Za-z0-9+/]{56}$/.test(lines[1]) || keyBytes.length !== 42 || keyBytes.toString('latin1', 0, 2) !== 'Ed') {
    bad('the second line is not an Ed25519 public key');
  }
  return v;
}

const s = {
  backend_origin: origin('backendOrigin'),
  backend_publishable_key: text('backendPublishableKey'),
  web_app_origin: origin('webAppOrigin'),
  model_api_origin: origin('modelApiOrigin'),
  model_key_page: page('modelKeyPage'),
  google_accounts_origin: origin('googleAccountsOrigin'),
  google_api_origin: origin('googleApiOrigin'),
  google_oauth_token_origin: origin('googleOAuthTokenOrigin'),
  doh_resolver: page('dohResolver'),
  update_host: origin('updateHost'),
  update_public_key: minisignPublicKey('updatePublicKey'),
  crash_report_hosts: list('crashReportHosts', (k, v) => origin(k, v, { wildcard: true })),
  website_origin: origin('websiteOrigin'),
  privacy_url: page('privacyUrl'),
  terms_url: page('termsUrl'),
  refund_url: page('refundUrl'),
  support_email: supportAddress('supportEmail'),
  profile_pages: makers('makers'),
};

const lit = (v) => `"${v.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`;
const arrays = [];
const fields = Object.entries(s).map(([name, v]) => {
  if (!Array.isArray(v)) return `    .${name} = ${lit(v)},`;
  if (v.length === 0) return `    .${name} = {},`;
  const arr = `k_${name}`;
  arrays.push(`constexpr std::string_view ${arr}[] = {${v.map(lit).join(', ')}};`);
  return `    .${name} = ${arr},`;
});

const out = `// Generated by desktop/tools/gen-build-settings.mjs from the build-settings file. Do not edit.
#include "config/build_settings.hpp"

namespace velmarind::config {
namespace {

${arrays.join('\n')}

constexpr BuildSettings kSettings{
${fields.join('\n')}
};

}  // namespace

const BuildSettings& build_settings() { return kSettings; }

}  // namespace velmarind::config
`;

mkdirSync(dirname(outFile), { recursive: true });
writeFileSync(outFile, out);
