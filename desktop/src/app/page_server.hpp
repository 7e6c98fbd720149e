#pragma once
// Answers the window's requests for the embedded files. Every HTML page gets
// the content security policy as a header, completed with the shipped
// scripts' hashes and a fresh nonce that also replaces the page's
// __KESTRIN_SCRIPT_NONCE__ placeholders.

#include <optional>
#include <string>
#include <string_view>

#include "acl/grants.hpp"
#include "app/context.hpp"
#include "common/result.hpp"

namespace velmarind::app {

inline constexpr std::string_view kScheme = "kestrin";
inline constexpr std::string_view kOrigin = acl::kLocalOrigin;
inline constexpr std::string_view kNoncePlaceholder = "__KESTRIN_SCRIPT_NONCE__";

struct PageResponse {
  std::string mime;
  std::string body;
  std::optional<std::string> content_security_policy;  // HTML pages only
};

// 128 random bits as Base64.
[[nodiscard]] std::string make_nonce();

// `request_path` is the path of a kestrin://localhost address (query and
// fragment allowed). Fails only when the page cannot be produced at all.
[[nodiscard]] Result<PageResponse> serve_page(const Context& ctx, std::string_view request_path,
                                            std::string_view nonce);

// Replaces every placeholder in `html` with `nonce`.
[[nodiscard]] std::string insert_nonce(std::string html, std::string_view nonce);

}  // namespace velmarind::app
