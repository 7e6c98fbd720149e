#include "app/context.hpp"

#include <stdexcept>

namespace velmarind::app {

ContextTables built_in_tables() {
  return {assets::embedded_files(), assets::global_script_hashes(), assets::page_script_hashes()};
}

Context build_context(const ContextTables& tables) {
  Context ctx{config::app_config(), tables.files, {}, {}};
  if (ctx.config.window.label.empty()) throw std::runtime_error("the configuration has no window");
  if (tables.files.empty()) throw std::runtime_error("no embedded files");
  for (auto* h = tables.global_hashes; h != nullptr && *h != nullptr; ++h) ctx.global_hashes.emplace_back(*h);
  for (auto* p = tables.page_hashes; p != nullptr && p->path != nullptr; ++p) {
    auto& list = ctx.page_hashes[p->path];
    for (auto* h = p->hashes; *h != nullptr; ++h) list.emplace_back(*h);
  }
  return ctx;
}

}  // namespace velmarind::app
