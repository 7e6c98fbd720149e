/*
 * Looks up the data folders, builds the objects the services share, then adds each service to the
 * registry and installs its commands. Both folder lookups come first, so a failure there returns
 * before anything is registered. File access and dialogs hold the same scope object, and copies of
 * one emit function serve the updater, oauth and notifications.
 */
#include "services/platform_services.hpp"

#include <filesystem>
#include <memory>

#include "acl/fs_scope.hpp"
#include "acl/opener_scope.hpp"
#include "config/app_config.hpp"
#include "db/data_dir.hpp"
#include "paths/app_data.hpp"
#include "services/file_access.hpp"
#include "services/gtk_services.hpp"
#include "services/oauth_service.hpp"
#include "services/updater_service.hpp"

namespace velmarind::services {

Result<void> install_platform_services(bridge::ServiceRegistry& registry, db::DbState& db) {
  auto data_root = db::default_data_dir();
  if (!data_root) return Error{data_root.error()};
  auto app_data = paths::app_data_dir();
  if (!app_data) return Error{app_data.error()};

  // Events go through the registry, which reaches the window once it exists.
  bridge::EmitEvent emit = [&registry](std::string event, nlohmann::json payload) {
    // Captured by reference, as db is below: the registry and the database state must outlive the
    // services that keep these callbacks.
    registry.emit(std::move(event), std::move(payload));
  };

  auto fs_scope = std::make_shared<acl::FsScope>(data_root.value());
  install_file_access(registry.add("fs"), fs_scope,
                      [&db](const std::filesystem::path& path) { return db::is_open_database_file(db, path); });
  install_dialogs(registry.add("dialog"), fs_scope);

  const auto& config = config::app_config();
  std::error_code ec;
  // With an error_code a failed read yields an empty path instead of an exception, and its
  // parent_path() is empty too. A link to /opt/app/program gives /opt/app.
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  updater::Settings settings{config.updater.endpoint, config.updater.public_key, config.version,
                             program.parent_path(), {app_data.value()}};
  install_updater(registry.add("updater"), std::make_shared<updater::Updater>(std::move(settings)), emit);

  install_process(registry.add("process"));
  install_oauth(registry.add("oauth"), std::make_shared<oauth::Listeners>(), emit);
  install_opener(registry.add("opener"), std::make_shared<const acl::OpenerScope>());
  install_notifications(registry.add("notification"), emit);
  install_paths(registry.add("path"));
  install_window(registry.add("window"));
  return {};
}

}  // namespace velmarind::services
