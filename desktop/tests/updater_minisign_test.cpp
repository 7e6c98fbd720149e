/*
 * Runs minisign public keys and signatures through parsing and verification and checks which are
 * accepted and which error text comes back. Real keys and signatures are made with the minisign
 * tool in a scratch folder, then altered one part at a time by helpers that unwrap the outer
 * Base64, edit the text and wrap it again. One test sends the results through the whole
 * parse-then-verify path; the other stops at the parsers with hand-written text.
 */
#include <gtest/gtest.h>

#include "support/minisign_fixture.hpp"
#include "updater/minisign.hpp"

namespace velmarind::updater {
namespace {

using velmarind::testing::base64;
using velmarind::testing::MinisignKey;
using velmarind::testing::ScratchDir;

// Input that does not decode becomes an empty string, so a failed decode looks the same as empty
// content.
std::string unbase64(const std::string& b64) { return encoding::base64_decode(b64).value_or(""); }

// Rewrites one line of the .minisig text inside its Base64 wrapping.
std::string with_line(const std::string& sig_b64, std::size_t index, const std::string& line) {
  // The index counts from 0 and that line must exist: when find runs out of newlines it returns
  // npos, and adding 1 wraps start back to 0, the first line.
  std::string text = unbase64(sig_b64);
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  const std::size_t end = text.find('\n', start);
  text.replace(start, end - start, line);
  return base64(text);
}

std::string line_of(const std::string& sig_b64, std::size_t index) {
  const std::string text = unbase64(sig_b64);
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) start = text.find('\n', start) + 1;
  // For a last line without a newline the length is huge, and substr cuts it to what is left.
  return text.substr(start, text.find('\n', start) - start);
}

// Stops at the first failure and passes its message on, so the expected text in a table row also
// tells which stage refused the input.
Result<void> check(const std::string& key_b64, const std::string& sig_b64, const std::string& data) {
  auto key = parse_public_key(key_b64);
  if (!key) return Error{key.error()};
  auto sig = parse_signature(sig_b64);
  if (!sig) return Error{sig.error()};
  return verify(key.value(), sig.value(),
                std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

TEST(Minisign, SignatureTable) {
  ASSERT_TRUE(velmarind::testing::have_minisign()) << velmarind::testing::kMinisignMissing;
  ScratchDir dir;
  MinisignKey ours(dir, "ours");
  MinisignKey other(dir, "other");
  ASSERT_TRUE(ours.ok() && other.ok());
  const std::string data = "package bytes \x01\x02\x03 and more";
  const auto file = dir / "package.tar.gz";
  velmarind::testing::write_file(file, data);

  const std::string prehashed = ours.sign(file);
  const std::string legacy = ours.sign(file, /*legacy=*/true);
  const std::string by_other = other.sign(file);
  ASSERT_FALSE(prehashed.empty() || legacy.empty() || by_other.empty());
  // Pins that the two signatures really use different modes; otherwise the ED and Ed rows would
  // exercise the same path.
  ASSERT_TRUE(parse_signature(prehashed).value().prehashed);
  ASSERT_FALSE(parse_signature(legacy).value().prehashed);

  std::string flipped = data;
  // Turns the k of "package" (0x6b) into j (0x6a); the length stays the same.
  flipped[3] = static_cast<char>(flipped[3] ^ 0x01);

  // The other key's signature line carries our key id: right id, wrong bytes.
  std::string forged_line = unbase64(line_of(by_other, 1));
  const std::string our_line = unbase64(line_of(prehashed, 1));
  // The decoded line holds 2 algorithm bytes, 8 key id bytes, then the signature. Swapping bytes 2
  // to 9 gets past the key id comparison, so the refusal has to come from the signature check.
  forged_line.replace(2, 8, our_line.substr(2, 8));
  const std::string right_id_wrong_sig = with_line(by_other, 1, base64(forged_line));

  const std::string tampered_comment = with_line(prehashed, 2, "trusted comment: timestamp:2 file:package");
  // Files saved on Windows carry CRLF line endings.
  const auto crlf = [](const std::string& b64) {
    std::string text = unbase64(b64);
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return base64(out);
  };

  struct Case {
    const char* name;
    std::string key;
    std::string sig;
    std::string data;
    const char* error;  // nullptr: accepted
  };
  // Cutting 7 characters off padded Base64 leaves a remainder of 1 modulo 4, as does keeping 101
  // (25 groups and one character), a length no Base64 text can have.
  const Case cases[] = {
      {"valid prehashed ED", ours.public_key(), prehashed, data, nullptr},
      {"valid legacy Ed", ours.public_key(), legacy, data, nullptr},
      {"signature file with CRLF line endings", ours.public_key(), crlf(prehashed), data, nullptr},
      {"key file with CRLF line endings", crlf(ours.public_key()), crlf(legacy), data, nullptr},
      {"CRLF signature of other data", ours.public_key(), crlf(prehashed), flipped, "does not match"},
      {"one flipped byte (ED)", ours.public_key(), prehashed, flipped, "does not match"},
      {"one flipped byte (Ed)", ours.public_key(), legacy, flipped, "does not match"},
      {"other key id", ours.public_key(), by_other, data, "another key"},
      {"right id, wrong signature", ours.public_key(), right_id_wrong_sig, data, "does not match"},
      {"tampered trusted comment", ours.public_key(), tampered_comment, data, "trusted comment"},
      {"truncated signature Base64", ours.public_key(), prehashed.substr(0, prehashed.size() - 7), data,
       "not valid Base64"},
      {"truncated key Base64", ours.public_key().substr(0, 101), prehashed, data, "not valid Base64"},
      {"empty data", ours.public_key(), prehashed, "", "does not match"},
  };
  for (const auto& c : cases) {
    const auto r = check(c.key, c.sig, c.data);
    if (c.error == nullptr) {
      EXPECT_TRUE(r.ok()) << c.name << ": " << r.error();
    } else {
      // Must end the test here, because the next line reads an error that a success does not have.
      ASSERT_FALSE(r.ok()) << c.name;
      EXPECT_NE(r.error().find(c.error), std::string::npos) << c.name << ": " << r.error();
    }
  }
}

TEST(Minisign, MalformedFilesAreRefused) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The outer Base64 is valid in these rows, so the refusal comes from the text inside. The short
  // key line decodes to 12 bytes, where a minisign key takes 42.
  const Case keys[] = {
      {"no comment line", "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3\n"},
      {"key line too short", "untrusted comment: k\nRWQf6LRCGA9i53ml\n"},
      {"one line only", "untrusted comment: k\n"},
  };
  for (const auto& c : keys) {
    EXPECT_FALSE(parse_public_key(base64(c.text)).ok()) << c.name;
  }
  // A signature file has four lines; the first text ends before the fourth, and the second has
  // other text where the trusted comment belongs.
  const Case sigs[] = {
      {"three lines", "untrusted comment: s\nRUQAAAA=\ntrusted comment: t\n"},
      {"no trusted comment", "untrusted comment: s\nRUQAAAA=\nsomething else\nAAAA\n"},
  };
  for (const auto& c : sigs) {
    EXPECT_FALSE(parse_signature(base64(c.text)).ok()) << c.name;
  }
}

}  // namespace
}  // namespace velmarind::updater
