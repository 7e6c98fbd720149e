/*
 * Provides one compile-time BuildSettings constant for tests to compare against. The two arrays
 * stand before it because it refers to them.
 */
#pragma once
// Release-like build settings for tests: every role on its own HTTPS host,
// so each address can be told apart in the policy and the scopes.

#include <string_view>

#include "config/build_settings.hpp"

namespace velmarind::testing {

// As a policy host pattern, the first entry covers o1.ingest.sentry.io but not
// o1.ingest.us.sentry.io, which ends differently, so each region needs its own entry.
inline constexpr std::string_view kSampleCrashHosts[] = {
    "https://*.ingest.sentry.io", "https://*.ingest.us.sentry.io", "https://*.ingest.de.sentry.io"};
inline constexpr std::string_view kSampleProfiles[] = {"https://github.com/velmarind-author",
                                                       "https://studio.example/team"};

// Designated initializers must follow the order in which BuildSettings declares its fields, or
// this stops compiling. Values named as origins are scheme and host only; page addresses and the
// resolver also carry a path.
inline constexpr config::BuildSettings kSampleSettings{
    .backend_origin = "https://abcdefgh.supabase.co",
    .backend_publishable_key = "sb_publishable_sample",
    .web_app_origin = "https://app.velmarind.example",
    .model_api_origin = "https://openrouter.ai",
    .model_key_page = "https://openrouter.ai/settings/keys",
    .google_accounts_origin = "https://accounts.google.com",
    .google_api_origin = "https://www.googleapis.com",
    .google_oauth_token_origin = "https://oauth2.googleapis.com",
    .doh_resolver = "https://cloudflare-dns.com/dns-query",
    .update_host = "https://updates.velmarind.example",
    .update_public_key = "",
    .crash_report_hosts = kSampleCrashHosts,
    .website_origin = "https://velmarind.example",
    .privacy_url = "https://velmarind.example/privacy",
    .terms_url = "https://velmarind.example/terms",
    .refund_url = "https://velmarind.example/refund",
    .support_email = "support@velmarind.example",
    .profile_pages = kSampleProfiles,
};

}  // namespace velmarind::testing
