#pragma once
// The application context: the built-in configuration with the embedded file
// table and the script-hash tables. Built once at start-up on a worker thread
// and then owned by the shell.

#include <map>
#include <span>
#include <string>
#include <vector>

#include "assets/embedded_files.hpp"
#include "config/app_config.hpp"

namespace velmarind::app {

struct ContextTables {
  std::span<const assets::EmbeddedFile> files;
  const char* const* global_hashes;        // ends with nullptr
  const assets::PageHashes* page_hashes;  // ends with {nullptr, nullptr}
};

struct Context {
  config::AppConfig config;
  std::span<const assets::EmbeddedFile> files;
  std::vector<std::string> global_hashes;
  std::map<std::string, std::vector<std::string>, std::less<>> page_hashes;
};

// The tables generated into this build.
[[nodiscard]] ContextTables built_in_tables();

// Reads the configuration and copies the hash tables; throws when the
// configuration or the tables are unusable.
[[nodiscard]] Context build_context(const ContextTables& tables);

}  // namespace velmarind::app
