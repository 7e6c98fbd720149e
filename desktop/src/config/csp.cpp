#include "config/csp.hpp"

#include <algorithm>
#include <vector>

namespace velmarind::config {
namespace {

// The shell's local IPC origin, reachable over plain HTTP.
constexpr std::string_view kIpcOrigin = "http://ipc.localhost";

struct Directive {
  std::string_view name;
  std::vector<std::string> sources;

  void add(std::string_view source) {
    // Settings may name one host for several roles (the loopback defaults do).
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
      sources.emplace_back(source);
    }
  }
};

// "scheme://host[:port]" of an absolute address.
std::string_view origin_of(std::string_view url) {
  const auto authority = url.find("://");
  if (authority == std::string_view::npos) return url;
  return url.substr(0, url.find_first_of("/?#", authority + 3));
}

// The same host over (secure) WebSocket.
std::string websocket_of(std::string_view origin) {
  if (origin.starts_with("https://")) return "wss://" + std::string(origin.substr(8));
  if (origin.starts_with("http://")) return "ws://" + std::string(origin.substr(7));
  return std::string(origin);
}

std::vector<Directive> directives(const BuildSettings& s) {
  std::vector<Directive> d;
  d.push_back({"default-src", {"'self'"}});
  d.push_back({"script-src", {"'self'", "'wasm-unsafe-eval'"}});
  d.push_back({"frame-src", {std::string(s.web_app_origin)}});
  // Fonts ship inside the program, so no web-font service is listed.
  d.push_back({"style-src", {"'self'", "'unsafe-inline'"}});
  d.push_back({"font-src", {"'self'", "data:"}});
  d.push_back({"img-src", {"'self'", "data:", "blob:"}});
  d.push_back({"worker-src", {"'self'", "blob:"}});
  Directive connect{"connect-src", {"'self'", "ipc:"}};
  connect.add(kIpcOrigin);
  connect.add(s.backend_origin);
  connect.add(websocket_of(s.backend_origin));
  connect.add(s.model_api_origin);
  connect.add(origin_of(s.doh_resolver));
  connect.add(s.google_oauth_token_origin);
  connect.add(s.google_api_origin);
  for (std::string_view host : s.crash_report_hosts) connect.add(host);
  d.push_back(std::move(connect));
  d.push_back({"object-src", {"'none'"}});
  d.push_back({"base-uri", {"'self'"}});
  d.push_back({"frame-ancestors", {"'none'"}});
  return d;
}

std::string render(const std::vector<Directive>& policy) {
  std::string out;
  for (const Directive& directive : policy) {
    if (!out.empty()) out += "; ";
    out += directive.name;
    for (const std::string& source : directive.sources) {
      out += ' ';
      out += source;
    }
  }
  return out;
}

bool is_base64_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Base64 (also the URL-safe alphabet when allowed) with at most two "=" at the end.
bool is_base64_value(std::string_view v, bool url_safe) {
  const auto body_end = v.find_last_not_of('=');
  if (body_end == std::string_view::npos || v.size() - body_end - 1 > 2) return false;
  return std::all_of(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(body_end) + 1, [&](char c) {
    return is_base64_char(c) || (url_safe && (c == '-' || c == '_'));
  });
}

bool is_script_hash(std::string_view h) {
  for (std::string_view algo : {"sha256-", "sha384-", "sha512-"}) {
    if (h.starts_with(algo)) return is_base64_value(h.substr(algo.size()), false);
  }
  return false;
}

}  // namespace

std::string content_security_policy(const BuildSettings& settings) {
  return render(directives(settings));
}

const std::string& content_security_policy() {
  static const std::string policy = content_security_policy(build_settings());
  return policy;
}

Result<std::string> policy_for_page(const BuildSettings& settings,
                                    std::span<const std::string> script_hashes,
                                    std::optional<std::string_view> nonce) {
  if (nonce && !is_base64_value(*nonce, true)) {
    return fail("invalid script nonce \"" + std::string(*nonce) + "\"");
  }
  auto policy = directives(settings);
  auto script = std::find_if(policy.begin(), policy.end(),
                             [](const Directive& d) { return d.name == "script-src"; });
  for (const std::string& hash : script_hashes) {
    if (!is_script_hash(hash)) return fail("invalid script hash \"" + hash + "\"");
    script->add("'" + hash + "'");
  }
  if (nonce) script->add("'nonce-" + std::string(*nonce) + "'");
  return render(policy);
}

Result<std::string> policy_for_page(std::span<const std::string> script_hashes,
                                    std::optional<std::string_view> nonce) {
  return policy_for_page(build_settings(), script_hashes, nonce);
}

}  // namespace velmarind::config
