#pragma once
// The addresses the opener may hand to the default browser or mail program:
// Google's account pages (any path), the model service's key page, an e-mail
// to the support address (subject and body fields may follow), the website's privacy,
// terms and refund pages and the two profile pages. Matching compares the
// parsed scheme, host, port and path, never text prefixes.

#include <string>
#include <string_view>
#include <vector>

#include "acl/url.hpp"
#include "common/result.hpp"
#include "config/build_settings.hpp"

namespace velmarind::acl {

class OpenerScope {
 public:
  explicit OpenerScope(const config::BuildSettings& settings);
  OpenerScope();  // this build's settings

  [[nodiscard]] bool allows(std::string_view address) const;
  // Fails with a text naming the refused address.
  [[nodiscard]] Result<void> check(std::string_view address) const;

 private:
  struct Pattern {
    Url url;
    bool any_path;
  };
  void add(std::string_view address, bool any_path);
  [[nodiscard]] bool allows_mail(std::string_view address) const;

  std::vector<Pattern> pages_;
  std::string support_email_;
};

}  // namespace velmarind::acl
