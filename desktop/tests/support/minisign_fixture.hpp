#pragma once
// Key pairs and signatures made with the minisign tool, for the updater tests.

#include "encoding/base64.hpp"

#include <string>
#include <string_view>

#include "scratch_dir.hpp"

namespace velmarind::testing {

inline std::string base64(std::string_view bytes) { return encoding::base64_encode(bytes); }

inline bool have_minisign() { return run("command -v minisign >/dev/null 2>&1"); }
// Tests that need the tool fail without it rather than pass unchecked.
inline constexpr const char* kMinisignMissing =
    "the minisign tool is missing; install it (scripts/apt-packages.txt lists it)";

class MinisignKey {
 public:
  // `name` keeps several keys apart inside one scratch folder.
  MinisignKey(const ScratchDir& dir, const std::string& name)
      : pk_(dir / (name + ".pub")), sk_(dir / (name + ".key")) {
    ok_ = run("minisign -G -W -f -p '" + pk_.string() + "' -s '" + sk_.string() + "' >/dev/null 2>&1");
  }
  // A pair made earlier (without a password).
  MinisignKey(std::filesystem::path public_key, std::filesystem::path secret_key)
      : pk_(std::move(public_key)), sk_(std::move(secret_key)) {
    ok_ = std::filesystem::exists(pk_) && std::filesystem::exists(sk_);
  }
  [[nodiscard]] bool ok() const { return ok_; }
  // Base64 of the public-key file, the form the build settings hold.
  [[nodiscard]] std::string public_key() const { return base64(read_file(pk_)); }

  // Base64 of the .minisig text for `file`; prehashed ("ED") unless legacy.
  [[nodiscard]] std::string sign(const std::filesystem::path& file, bool legacy = false,
                                 const std::string& trusted = "timestamp:1 file:package") const {
    const auto sig = file.string() + ".minisig";
    const bool done = run("minisign -S " + std::string(legacy ? "-l " : "") + "-s '" + sk_.string() + "' -m '" +
                          file.string() + "' -x '" + sig + "' -t '" + trusted + "' >/dev/null 2>&1");
    return done ? base64(read_file(sig)) : std::string();
  }

 private:
  std::filesystem::path pk_;
  std::filesystem::path sk_;
  bool ok_ = false;
};

}  // namespace velmarind::testing
