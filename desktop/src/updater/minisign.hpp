#pragma once
// Minisign signatures, checked with libsodium. The public key is the Base64
// text of a minisign public-key file (comment line + key line); a signature
// is the Base64 text of a .minisig file. Both the pure ("Ed") and the
// prehashed BLAKE2b-512 ("ED") algorithms are accepted, and the trusted
// comment's global signature must hold too.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmarind::updater {

struct [[nodiscard]] PublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct [[nodiscard]] Signature {
  bool prehashed = false;  // "ED": the signature covers BLAKE2b-512 of the data
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

[[nodiscard]] Result<PublicKey> parse_public_key(std::string_view base64_file);
[[nodiscard]] Result<Signature> parse_signature(std::string_view base64_file);

// Ok only when the key ids match, the data signature holds and the trusted
// comment's signature holds.
[[nodiscard]] Result<void> verify(const PublicKey& key, const Signature& sig,
                                  std::span<const std::uint8_t> data);

}  // namespace velmarind::updater
