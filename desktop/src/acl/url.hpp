#pragma once
// A strict reader of absolute "scheme://host[:port]/path?query#fragment"
// addresses, for allow-list checks. It refuses what browsers and mail
// programs would read in surprising ways instead of guessing: user names
// ("a@b"), backslashes, blanks, control and non-ASCII characters, bad
// percent escapes, IPv6 literals, empty hosts and ports out of range.

#include <string>
#include <string_view>

#include "common/result.hpp"

namespace velmarind::acl {

struct Url {
  std::string scheme;  // lower case
  std::string host;    // lower case
  int port = 0;        // explicit port, or the scheme's default (http 80, https 443), else 0
  std::string path;    // as written; "/" when empty
  std::string query;   // without "?"
  std::string fragment;  // without "#"
};

[[nodiscard]] Result<Url> parse_url(std::string_view text);

// Only characters that may appear in an address unescaped, and well-formed "%XX" escapes.
[[nodiscard]] bool has_only_url_characters(std::string_view text);

}  // namespace velmarind::acl
