/*
 * Parses minisign key and signature texts and checks a package against them. Both parsers undo the
 * outer Base64, split the text into lines, decode the binary ones and copy their fields out by
 * offset. `verify` then takes both results with the package bytes. Parsing proves nothing about
 * origin: until `verify` succeeds, the trusted comment is just text.
 */
#include "updater/minisign.hpp"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <vector>

#include "encoding/base64.hpp"

namespace velmarind::updater {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// `sodium_init` answers 1 when the library was already set up, so only a negative result is a
// failure. The static keeps the first outcome, a failure included, for the life of the process.
bool ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text, const char* ignore) {
  auto bytes = encoding::base64_decode(text, ignore);
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

// The views point into `text`, which must outlive them. Blank lines are kept, so line positions
// hold, while a final newline adds no extra line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    auto line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

// The outer Base64 wraps the file's text.
std::optional<std::string> unwrap_file(std::string_view base64_file) {
  return encoding::base64_decode(base64_file, " \t\r\n");
}

}  // namespace

Result<PublicKey> parse_public_key(std::string_view base64_file) {
  const auto text = unwrap_file(base64_file);
  if (!text) return fail("update public key: not valid Base64");
  const auto lines = lines_of(*text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrusted)) {
    return fail("update public key: not a minisign public-key file");
  }
  const auto raw = base64_decode(lines[1], nullptr);
  // 2 bytes of algorithm, 8 of key id and 32 of key make 42; the exact size keeps both copies
  // below in bounds.
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd') {
    return fail("update public key: malformed key line");
  }
  PublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

Result<Signature> parse_signature(std::string_view base64_file) {
  const auto text = unwrap_file(base64_file);
  if (!text) return fail("update signature: not valid Base64");
  const auto lines = lines_of(*text);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return fail("update signature: not a minisign signature file");
  }
  const auto raw = base64_decode(lines[1], nullptr);
  // Here 2 + 8 + 64 = 74 bytes. The second letter is tested further down, as it picks the
  // algorithm.
  if (!raw || raw->size() != 74 || (*raw)[0] != 'E') {
    return fail("update signature: malformed signature line");
  }
  Signature sig;
  if ((*raw)[1] == 'D') {
    sig.prehashed = true;
  } else if ((*raw)[1] != 'd') {
    return fail("update signature: unknown algorithm");
  }
  std::memcpy(sig.key_id.data(), raw->data() + 2, 8);
  std::memcpy(sig.signature.data(), raw->data() + 10, 64);
  sig.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  const auto global = base64_decode(lines[3], nullptr);
  if (!global || global->size() != 64) return fail("update signature: malformed trusted-comment signature");
  std::memcpy(sig.global_signature.data(), global->data(), 64);
  return sig;
}

Result<void> verify(const PublicKey& key, const Signature& sig, std::span<const std::uint8_t> data) {
  if (!ensure_sodium()) return fail("update signature: the crypto library did not start");
  // The id is only a label and a match proves nothing; it lets a wrong key be told apart from an
  // altered package.
  if (key.key_id != sig.key_id) return fail("update signature: signed by another key");

  bool ok = false;
  if (sig.prehashed) {
    // The digest must be the full 64 bytes: BLAKE2b mixes the output length into the hash, so a
    // shorter one would not match.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    ok = crypto_sign_verify_detached(sig.signature.data(), digest.data(), digest.size(),
                                     key.key.data()) == 0;
  } else {
    ok = crypto_sign_verify_detached(sig.signature.data(), data.data(), data.size(),
                                     key.key.data()) == 0;
  }
  if (!ok) return fail("update signature: the package does not match its signature");

  // The trusted comment is bound to this very signature.
  std::vector<std::uint8_t> global(sig.signature.begin(), sig.signature.end());
  // The signed message is the 64 raw signature bytes, then the comment without its prefix:
  // "velmarind 0.2.0" adds 15, so 79 bytes are checked.
  global.insert(global.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (crypto_sign_verify_detached(sig.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0) {
    return fail("update signature: the trusted comment was altered");
  }
  return {};
}

}  // namespace velmarind::updater
