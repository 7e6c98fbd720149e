#pragma once
// Self-update: check the manifest, download and verify the package, install
// it. One instance per process; its calls may come from several threads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"
#include "updater/http_fetch.hpp"
#include "updater/manifest.hpp"

namespace velmarind::updater {

struct Settings {
  std::string endpoint;    // the manifest's full address
  std::string public_key;  // Base64 of the minisign public-key file
  std::string current_version;
  std::filesystem::path installed_dir;              // the folder holding the program
  std::vector<std::filesystem::path> keep_out;      // folders an install must not touch
  // A check reads a small file: a minute is plenty. A download may be large
  // on a slow line: it ends when the server stalls, or after half an hour.
  FetchLimits check_limits{.total = std::chrono::seconds(60)};
  FetchLimits download_limits{};
};

struct UpdateInfo {
  std::string version;
  std::string current_version;
  std::string notes;
  std::string pub_date;
};

struct DownloadEvents {
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  std::function<void(std::uint64_t chunk_length)> progress;
  std::function<void()> finished;
};

class Updater {
 public:
  explicit Updater(Settings settings);

  // The newer version the manifest offers, or nothing when this build is
  // current. A new check forgets an earlier download of another version.
  [[nodiscard]] Result<std::optional<UpdateInfo>> check();
  // Downloads the package of the last check and verifies its signature; the
  // package stays in memory until `install`.
  [[nodiscard]] Result<void> download(const DownloadEvents& events);
  [[nodiscard]] Result<void> install();
  // Clears what installs killed midway left beside the installed folder;
  // run at start, before any install of this run.
  void remove_leftovers() const;

 private:
  Settings settings_;
  std::mutex mutex_;
  std::optional<Manifest> offered_;
  std::optional<std::string> verified_package_;
};

// The exact trusted comment of a release's signature: "velmarind " and the
// version as the manifest offers it (without a leading "v"). The comment is
// signed with the package, so a package signed for one version cannot be
// offered under another.
[[nodiscard]] std::string release_comment(std::string_view version);

// Package size ceiling; a larger download is refused.
inline constexpr std::size_t kMaxPackageBytes = std::size_t{1} << 30;

}  // namespace velmarind::updater
