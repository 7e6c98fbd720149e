/*
 * Decides which addresses may be handed to an outside program. Construction parses the configured
 * pages into patterns once; each check then tries the mail rule first and compares the parsed
 * address with those patterns second. Nothing changes the patterns after construction, and an
 * address matching neither rule is refused.
 */
#include "acl/opener_scope.hpp"

#include <algorithm>
#include <cctype>

namespace velmarind::acl {
namespace {

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

OpenerScope::OpenerScope(const config::BuildSettings& s) : support_email_(s.support_email) {
  add(s.google_accounts_origin, true);
  add(s.model_key_page, false);
  add(s.privacy_url, false);
  add(s.terms_url, false);
  add(s.refund_url, false);
  for (std::string_view page : s.profile_pages) add(page, false);
}

OpenerScope::OpenerScope() : OpenerScope(config::build_settings()) {}

void OpenerScope::add(std::string_view address, bool any_path) {
  // The settings were checked when the program was built; an address that
  // still does not parse simply allows nothing.
  if (auto url = parse_url(address); url.ok()) pages_.push_back({std::move(url).value(), any_path});
}

// An empty support address turns mail off altogether; without that test, "mailto:" with no
// recipient would match it.
bool OpenerScope::allows_mail(std::string_view address) const {
  // "mailto:<support>" alone or followed by "?subject=...&body=...". Any other
  // recipient part or header field (to, cc, bcc) could add recipients.
  if (support_email_.empty() || !has_only_url_characters(address)) return false;
  constexpr std::string_view kScheme = "mailto:";
  if (address.size() < kScheme.size() || !iequals(address.substr(0, kScheme.size()), kScheme)) {
    return false;
  }
  const std::string_view rest = address.substr(kScheme.size());
  const auto query_at = rest.find('?');
  // The recipient is compared as written, ignoring case but without decoding percent escapes. When
  // there is no question mark, substr takes the whole rest.
  if (!iequals(rest.substr(0, query_at), support_email_)) return false;
  if (query_at == std::string_view::npos) return true;
  std::string_view fields = rest.substr(query_at + 1);
  // Each pass checks one field name. "subject=Hi&body=Yo" passes after two rounds, while
  // "subject=Hi&cc=x" fails on the second. An empty field has an empty name, so a bare "?" or a
  // trailing "&" is refused.
  while (true) {
    const auto end = fields.find('&');
    const std::string_view field = fields.substr(0, end);
    const std::string_view name = field.substr(0, field.find('='));
    if (!iequals(name, "subject") && !iequals(name, "body")) return false;
    if (end == std::string_view::npos) return true;
    fields.remove_prefix(end + 1);
  }
}

bool OpenerScope::allows(std::string_view address) const {
  if (allows_mail(address)) return true;
  auto parsed = parse_url(address);
  if (!parsed.ok()) return false;
  const Url& url = parsed.value();
  // With any_path set, the path is ignored but scheme, host and port must still match.
  return std::any_of(pages_.begin(), pages_.end(), [&](const Pattern& p) {
    return url.scheme == p.url.scheme && url.host == p.url.host && url.port == p.url.port &&
           (p.any_path || url.path == p.url.path);
  });
}

Result<void> OpenerScope::check(std::string_view address) const {
  if (allows(address)) return {};
  return fail("not allowed to open \"" + std::string(address) + "\"");
}

}  // namespace velmarind::acl
