#pragma once
// The content security policy sent with every page served from the embedded
// files. Addresses come from the build settings, so connect-src and frame-src
// always name the hosts this build talks to.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "config/build_settings.hpp"

namespace velmarind::config {

// The release policy for the given settings / for this build.
[[nodiscard]] std::string content_security_policy(const BuildSettings& settings);
[[nodiscard]] const std::string& content_security_policy();

// The policy of one served HTML page: script-src also allows the shipped
// inline scripts by hash ("sha256-<Base64>") and the page's fresh nonce, if
// it has one.
// style-src stays as it is, so inline styles keep working. A malformed hash
// or nonce is refused: it would otherwise be able to rewrite the policy.
[[nodiscard]] Result<std::string> policy_for_page(const BuildSettings& settings,
                                                  std::span<const std::string> script_hashes,
                                                  std::optional<std::string_view> nonce);
[[nodiscard]] Result<std::string> policy_for_page(std::span<const std::string> script_hashes,
                                                  std::optional<std::string_view> nonce);

}  // namespace velmarind::config
