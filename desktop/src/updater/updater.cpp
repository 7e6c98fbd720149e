/*
 * Drives an update in three steps that share state under `mutex_`: `check` stores a newer manifest
 * in `offered_`, `download` fetches and verifies that offer's package into `verified_package_`,
 * and `install` consumes it. Each step fails or finds nothing to do without the one before.
 * Transfers, verification and unpacking run with the mutex free, so the offer can change
 * meanwhile; `download` therefore compares it again before storing its result.
 */
#include "updater/updater.hpp"

#include <span>

#include "updater/http_fetch.hpp"
#include "updater/installer.hpp"
#include "updater/minisign.hpp"

namespace velmarind::updater {
namespace {

constexpr std::size_t kMaxManifestBytes = 1 << 20;
// Progress goes to the page in steps of this size, not per network read.
constexpr std::uint64_t kProgressStep = 256 * 1024;

}  // namespace

// `download` compares this with the whole trusted comment, so it must match the signed text byte
// for byte: "0.2.0" gives "velmarind 0.2.0".
std::string release_comment(std::string_view version) { return "velmarind " + std::string(version); }

Updater::Updater(Settings settings) : settings_(std::move(settings)) {}

Result<std::optional<UpdateInfo>> Updater::check() {
  if (settings_.endpoint.empty() || settings_.public_key.empty()) {
    return fail("updates are not configured in this build");
  }
  auto current = parse_version(settings_.current_version);
  if (!current) return Error{current.error()};
  auto body = fetch(settings_.endpoint, kMaxManifestBytes, {}, {}, settings_.check_limits);
  if (!body) return Error{body.error()};
  auto manifest = parse_manifest(body.value());
  if (!manifest) return Error{manifest.error()};

  std::lock_guard lock(mutex_);
  const bool same = offered_ && offered_->version.text == manifest.value().version.text &&
                    offered_->url == manifest.value().url && offered_->signature == manifest.value().signature;
  // Repeating a check that finds the same offer keeps a package already verified; a change of
  // version, url or signature drops it, so `install` cannot put in a package from an earlier
  // offer.
  if (!same) verified_package_.reset();
  if (compare(manifest.value().version, current.value()) <= 0) {
    offered_.reset();
    verified_package_.reset();
    return std::optional<UpdateInfo>{};
  }
  const Manifest& m = manifest.value();
  // Copied out of `m` before the move below empties the manifest it refers to.
  UpdateInfo info{m.version.text, settings_.current_version, m.notes, m.pub_date};
  offered_ = std::move(manifest).value();
  return std::optional<UpdateInfo>(std::move(info));
}

Result<void> Updater::download(const DownloadEvents& events) {
  std::optional<Manifest> target;
  {
    std::lock_guard lock(mutex_);
    target = offered_;
  }
  if (!target) return fail("no update checked");
  // Both parse before the transfer, so a bad key or signature costs nothing.
  auto key = parse_public_key(settings_.public_key);
  if (!key) return Error{key.error()};
  auto sig = parse_signature(target->signature);
  if (!sig) return Error{sig.error()};
  // Checked again by `verify`, which proves the comment was signed with the package.
  if (const auto& comment = sig.value().trusted_comment; comment != release_comment(target->version.text)) {
    return fail("update signature: the package is signed as \"" + comment + "\", not as version " +
                target->version.text);
  }

  std::uint64_t pending = 0;
  FetchProgress progress;
  progress.started = [&](std::optional<std::uint64_t> length) {
    if (events.started) events.started(length);
  };
  progress.chunk = [&](std::size_t n) {
    pending += n;
    // With chunks of 100 KiB the third one reports 300 KiB, not 256, and the count restarts at
    // zero; what remains at the end is reported after the transfer.
    if (pending >= kProgressStep && events.progress) {
      events.progress(pending);
      pending = 0;
    }
  };
  auto body = fetch(target->url, kMaxPackageBytes, progress, {}, settings_.download_limits);
  if (!body) return Error{body.error()};
  if (pending > 0 && events.progress) events.progress(pending);

  const auto& bytes = body.value();
  auto verified = verify(key.value(), sig.value(),
                         std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!verified) return verified;
  if (events.finished) events.finished();

  std::lock_guard lock(mutex_);
  // A check that ran meanwhile may have moved on to another version.
  if (!offered_ || offered_->url != target->url || offered_->signature != target->signature) {
    return fail("the update changed during the download");
  }
  verified_package_ = std::move(body).value();
  return {};
}

Result<void> Updater::install() {
  std::string package;
  {
    std::lock_guard lock(mutex_);
    if (!verified_package_) return fail("no verified update downloaded");
    // An install failure forgets the download: the page downloads again.
    package = std::move(*verified_package_);
    // A moved-from optional still holds a value, so without the reset a second install would pass
    // the test above with whatever the move left behind.
    verified_package_.reset();
  }
  auto installed = install_package(package, settings_.installed_dir, settings_.keep_out);
  // On failure the offer stays, so `download` can run again without a new check.
  if (!installed) return installed;
  std::lock_guard lock(mutex_);
  offered_.reset();
  return {};
}

void Updater::remove_leftovers() const {
  if (!settings_.installed_dir.empty()) (void)remove_stale_staging(settings_.installed_dir);
}

}  // namespace velmarind::updater
