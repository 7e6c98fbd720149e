#include "app/page_server.hpp"

#include <sodium.h>

#include <array>
#include <vector>

#include "assets/embedded_files.hpp"
#include "config/csp.hpp"
#include "encoding/base64.hpp"

namespace velmarind::app {

std::string make_nonce() {
  if (sodium_init() < 0) std::abort();  // no randomness source: nothing safe to serve
  std::array<char, 16> raw{};
  randombytes_buf(raw.data(), raw.size());
  return encoding::base64_encode(std::string_view(raw.data(), raw.size()));
}

std::string insert_nonce(std::string html, std::string_view nonce) {
  for (auto at = html.find(kNoncePlaceholder); at != std::string::npos;
       at = html.find(kNoncePlaceholder, at + nonce.size())) {
    html.replace(at, kNoncePlaceholder.size(), nonce);
  }
  return html;
}

bool is_interface_page(std::string_view url) {
  if (!acl::is_local_content(url)) return false;
  const assets::EmbeddedFile* file = assets::file_for_request(url.substr(kOrigin.size()));
  return file != nullptr && file->path == assets::kEntryPage;
}

std::vector<std::string> other_file_paths() {
  std::vector<std::string> out;
  for (const auto& f : assets::embedded_files()) {
    if (f.path != assets::kEntryPage) out.emplace_back(f.path);
  }
  return out;
}

namespace {

// The global hashes, then the page's own.
std::vector<std::string> hashes_for(const Context& ctx, std::string_view page) {
  std::vector<std::string> out = ctx.global_hashes;
  if (auto it = ctx.page_hashes.find(page); it != ctx.page_hashes.end()) {
    out.insert(out.end(), it->second.begin(), it->second.end());
  }
  return out;
}

}  // namespace

Result<PageResponse> serve_page(const Context& ctx, std::string_view request_path, std::string_view nonce) {
  auto asset = assets::load_for_request(request_path);
  if (!asset) return fail("no such file: " + std::string(request_path));
  PageResponse out{std::move(asset->mime), std::move(asset->body), std::nullopt};
  if (out.mime != "text/html") return out;
  const bool interface_page = asset->path == assets::kEntryPage;
  auto policy = config::policy_for_page(hashes_for(ctx, asset->path),
                                        interface_page ? std::optional(nonce) : std::nullopt);
  if (!policy) return fail(policy.error());
  out.content_security_policy = std::move(policy.value());
  out.body = insert_nonce(std::move(out.body), interface_page ? nonce : "");
  return out;
}

}  // namespace velmarind::app
