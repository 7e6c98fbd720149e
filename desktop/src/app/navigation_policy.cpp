#include "app/navigation_policy.hpp"

#include <algorithm>
#include <cctype>

#include "app/page_server.hpp"

namespace velmarind::app {
namespace {

bool has_local_scheme(std::string_view url) {
  return url.size() > kScheme.size() && url[kScheme.size()] == ':' &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

bool may_navigate(const Navigation& navigation) {
  if (!has_local_scheme(navigation.url)) return true;
  if (!is_interface_page(navigation.url)) return false;
  return navigation.started_by_host || navigation.kind == NavigationKind::reload ||
         navigation.kind == NavigationKind::back_forward;
}

}  // namespace velmarind::app
