#pragma once
// Answers the window's requests for the embedded files. Every HTML page gets
// the content security policy as a header, completed with the shipped
// scripts' hashes. The interface's own page also gets a fresh nonce that
// replaces its __KESTRIN_SCRIPT_NONCE__ placeholders; any other page (the
// captcha page, which the hosted web application serves in a frame) gets
// none, so nothing it would load by nonce runs among the program's pages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// True for an address that shows the interface: the local origin with a path
// the entry page answers. The bridge and the nonce are for these pages only.
[[nodiscard]] bool is_interface_page(std::string_view url);

// The local paths that answer an embedded file other than the entry page.
[[nodiscard]] std::vector<std::string> other_file_paths();

// 128 random bits as Base64.
[[nodiscard]] std::string make_nonce();

// `request_path` is the path of a kestrin://localhost address (query and
// fragment allowed). Fails only when the page cannot be produced at all.
[[nodiscard]] Result<PageResponse> serve_page(const Context& ctx, std::string_view request_path,
                                            std::string_view nonce);

// Replaces every placeholder in `html` with `nonce`.
[[nodiscard]] std::string insert_nonce(std::string html, std::string_view nonce);

}  // namespace velmarind::app
