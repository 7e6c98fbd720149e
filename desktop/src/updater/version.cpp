/*
 * Turns version text into a comparable value and orders two such values by semantic versioning
 * precedence. Parsing peels the text from the right: build metadata, then the pre-release list,
 * then the three core numbers, and a fault in any part rejects the whole text. The comparison
 * relies on what parsing enforced, above all the absence of leading zeros. Build metadata is
 * checked but has no say in the order.
 */
#include "updater/version.hpp"

#include <algorithm>
#include <charconv>

namespace velmarind::updater {
namespace {

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_ok(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

// Empty pieces are kept, so "1..2" gives three parts and an empty text gives one; the callers'
// checks then reject them. The views point into `s`.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool parse_number(std::string_view s, std::uint64_t& out) {
  // No leading zeros, as semantic versioning requires.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return false;
  // A value beyond 64 bits, such as 18446744073709551616, sets `ec` and is refused rather than
  // wrapped.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

Result<Version> parse_version(std::string_view text) {
  const auto bad = [&] { return fail("invalid version \"" + std::string(text) + "\""); };
  std::string_view s = text;
  if (!s.empty() && (s[0] == 'v' || s[0] == 'V')) s.remove_prefix(1);
  Version v;
  // Taken before the cuts below, so it keeps the pre-release and build parts.
  v.text = std::string(s);
  // Build metadata goes first because it may itself hold a '-': in "1.0.0+a-b" that dash starts no
  // pre-release.
  if (const auto plus = s.find('+'); plus != std::string_view::npos) {
    for (auto id : split(s.substr(plus + 1), '.'))
      if (!identifier_ok(id)) return bad();
    s = s.substr(0, plus);
  }
  if (const auto dash = s.find('-'); dash != std::string_view::npos) {
    for (auto id : split(s.substr(dash + 1), '.')) {
      // "rc.01" is refused, while "rc.0" and "rc.0a" pass.
      if (!identifier_ok(id) || (all_digits(id) && id.size() > 1 && id[0] == '0')) return bad();
      v.pre.emplace_back(id);
    }
    s = s.substr(0, dash);
  }
  const auto core = split(s, '.');
  if (core.size() != 3 || !parse_number(core[0], v.major) || !parse_number(core[1], v.minor) ||
      !parse_number(core[2], v.patch)) {
    return bad();
  }
  return v;
}

std::strong_ordering compare(const Version& a, const Version& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A release follows every pre-release of the same core.
  if (a.pre.empty() || b.pre.empty()) return a.pre.empty() <=> b.pre.empty();
  const std::size_t n = std::min(a.pre.size(), b.pre.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto& x = a.pre[i];
    const auto& y = b.pre[i];
    const bool xn = all_digits(x);
    const bool yn = all_digits(y);
    if (xn && yn) {
      // Numeric identifiers compare as numbers; without leading zeros the
      // longer one is the larger.
      if (auto c = x.size() <=> y.size(); c != 0) return c;
      // Digits are compared as text, so their count has no overflow limit.
      if (auto c = x <=> y; c != 0) return c;
    } else if (xn != yn) {
      return xn ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = x <=> y; c != 0) {
      return c;
    }
  }
  // With all shared identifiers equal, the longer list is newer: "alpha" comes before "alpha.1".
  return a.pre.size() <=> b.pre.size();
}

}  // namespace velmarind::updater
