#include "bridge/db_commands.hpp"

namespace velmarind::bridge {

Result<std::optional<std::string>> DbStateCommands::init(const std::optional<std::string>& custom_dir) {
  return db::db_init(state_, custom_dir);
}
Result<nlohmann::json> DbStateCommands::query(std::string_view sql, const nlohmann::json& params) {
  return db::db_query(state_, sql, params);
}
Result<std::string> DbStateCommands::query_json(std::string_view sql, const nlohmann::json& params) {
  return db::db_query_json(state_, sql, params);
}
Result<void> DbStateCommands::execute(std::string_view sql, const nlohmann::json& params) {
  return db::db_execute(state_, sql, params);
}
Result<void> DbStateCommands::batch(const std::vector<db::BatchStatement>& statements) {
  return db::db_batch(state_, statements);
}
Result<void> DbStateCommands::relocate(const std::optional<std::string>& new_dir) {
  return db::db_relocate(state_, new_dir);
}

}  // namespace velmarind::bridge
