#include "updater/http_fetch.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace velmarind::updater {
namespace {

struct Transfer {
  CURL* curl = nullptr;
  std::string body;
  std::size_t max_bytes = 0;
  bool too_large = false;
  bool started = false;
  const FetchProgress* progress = nullptr;

  void announce() {
    if (started) return;
    started = true;
    if (!progress->started) return;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    progress->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                                   : std::nullopt);
  }
};

std::size_t on_write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t->body.size() + n > t->max_bytes) {
    t->too_large = true;
    return 0;  // aborts the transfer
  }
  t->announce();
  t->body.append(data, n);
  if (t->progress->chunk) t->progress->chunk(n);
  return n;
}

std::string seconds(std::chrono::milliseconds ms) {
  return std::to_string((ms.count() + 999) / 1000) + " s";
}

// Which limit ended the transfer.
std::string timed_out(CURL* c, const FetchLimits& limits) {
  curl_off_t connected = 0;
  curl_off_t elapsed = 0;
  curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected);
  curl_easy_getinfo(c, CURLINFO_TOTAL_TIME_T, &elapsed);
  if (connected == 0) return "no connection within " + seconds(limits.connect);
  if (std::chrono::microseconds(elapsed) + std::chrono::milliseconds(50) >= limits.total) {
    return "not finished within " + seconds(limits.total);
  }
  return "the server stalled (under " + std::to_string(limits.stall_bytes) + " bytes a second for " +
         std::to_string(limits.stall_time.count()) + " s)";
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Result<std::string> fetch(const std::string& url, std::size_t max_bytes, const FetchProgress& progress,
                          const std::string& ca_file, const FetchLimits& limits) {
  global_init();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return fail("download failed: could not start a transfer");

  Transfer t;
  t.curl = curl.get();
  t.max_bytes = max_bytes;
  t.progress = &progress;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Once on https, a redirect may not step down to plain http.
  const bool secure = url.size() >= 8 && std::equal(url.begin(), url.begin() + 8, "https://", [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) == b;
                      });
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.stall_bytes);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall_time.count()));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "velmarind/" VELMARIND_VERSION);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_write);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  if (!ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.c_str());

  const CURLcode rc = curl_easy_perform(c);
  if (t.too_large) return fail("download failed: " + url + " is larger than expected");
  if (rc == CURLE_UNSUPPORTED_PROTOCOL && secure) {
    return fail("download failed: " + url + " redirected to an address that is not https");
  }
  if (rc == CURLE_OPERATION_TIMEDOUT) return fail("download failed: " + url + ": " + timed_out(c, limits));
  if (rc != CURLE_OK) return fail("download failed: " + url + ": " + curl_easy_strerror(rc));
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    return fail("download failed: " + url + " answered status " + std::to_string(status));
  }
  t.announce();
  return std::move(t.body);
}

}  // namespace velmarind::updater
