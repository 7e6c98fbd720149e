#include "acl/url.hpp"

#include <algorithm>
#include <cctype>

namespace velmarind::acl {
namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return out;
}

int default_port(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 0;
}

Error bad(std::string_view text, std::string_view why) {
  return fail("invalid address \"" + std::string(text) + "\": " + std::string(why));
}

}  // namespace

bool has_only_url_characters(std::string_view text) {
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() || !is_hex(text[i + 1]) || !is_hex(text[i + 2])) return false;
      i += 2;
    } else if (!is_alpha(c) && !is_digit(c) && kAllowed.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

Result<Url> parse_url(std::string_view text) {
  if (!has_only_url_characters(text)) return bad(text, "unexpected character");
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(text[0]) ||
      !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.';
      })) {
    return bad(text, "no scheme");
  }
  Url url;
  url.scheme = lower(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) return bad(text, "no host");
  rest.remove_prefix(2);

  const auto authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authority_end);
  rest.remove_prefix(authority_end);
  if (authority.find_first_of("@[]%") != std::string_view::npos) {
    return bad(text, "user names, IPv6 literals and escapes are not accepted in the host");
  }
  const auto port_sep = authority.find(':');
  const std::string_view host = authority.substr(0, port_sep);
  if (host.empty()) return bad(text, "empty host");
  url.host = lower(host);
  url.port = default_port(url.scheme);
  if (port_sep != std::string_view::npos) {
    const std::string_view port = authority.substr(port_sep + 1);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), is_digit)) {
      return bad(text, "bad port");
    }
    const int value = std::stoi(std::string(port));
    if (value < 1 || value > 65535) return bad(text, "bad port");
    url.port = value;
  }

  const auto fragment_at = rest.find('#');
  if (fragment_at != std::string_view::npos) {
    url.fragment = std::string(rest.substr(fragment_at + 1));
    rest = rest.substr(0, fragment_at);
  }
  const auto query_at = rest.find('?');
  if (query_at != std::string_view::npos) {
    url.query = std::string(rest.substr(query_at + 1));
    rest = rest.substr(0, query_at);
  }
  url.path = rest.empty() ? "/" : std::string(rest);
  return url;
}

}  // namespace velmarind::acl
