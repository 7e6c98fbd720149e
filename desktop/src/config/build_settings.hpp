#pragma once
// Deployment values of this build (addresses, keys). They come from the
// build-settings file and are compiled in by desktop/tools/gen-build-settings.mjs,
// which has already checked their form: origins are "scheme://host[:port]",
// pages are absolute http(s) addresses.

#include <span>
#include <string_view>

namespace velmarind::config {

struct BuildSettings {
  std::string_view backend_origin;
  std::string_view backend_publishable_key;
  std::string_view web_app_origin;  // hosted web application, serves the captcha page
  std::string_view model_api_origin;
  std::string_view model_key_page;
  std::string_view google_accounts_origin;
  std::string_view google_api_origin;
  std::string_view google_oauth_token_origin;
  std::string_view doh_resolver;  // full address of the DNS-over-HTTPS endpoint
  std::string_view update_host;
  std::string_view update_public_key;  // Base64 of a minisign public-key file, or empty
  std::span<const std::string_view> crash_report_hosts;
  std::string_view website_origin;
  std::string_view privacy_url;
  std::string_view terms_url;
  std::string_view refund_url;
  std::string_view support_email;
  std::span<const std::string_view> profile_pages;
};

// The settings this program was built with.
[[nodiscard]] const BuildSettings& build_settings();

}  // namespace velmarind::config
