/*
 * Each database command is handed to the function in `db` that does the work, together with the
 * one store state this object refers to, and its result or error goes back unchanged.
 */
#include "bridge/db_commands.hpp"

namespace velmarind::bridge {

Result<std::optional<std::string>> DbStateCommands::init(const std::optional<std::string>& custom_dir) {
  return db::db_init(state_, custom_dir);
}
Result<nlohmann::json> DbStateCommands::query(std::string_view sql, const nlohmann::json& params) {
  return db::db_query(state_, sql, params);
}
Result<std::string> DbStateCommands::query_json(std::string_view sql, const nlohmann::json& params) {
  // Replaces the base version, which builds a JSON value from `query` and then writes it out, so
  // here the store gives the text itself.
  return db::db_query_json(state_, sql, params);
}
Result<void> DbStateCommands::execute(std::string_view sql, const nlohmann::json& params) {
  return db::db_execute(state_, sql, params);
}
Result<std::optional<db::BatchId>> DbStateCommands::batch(std::optional<db::BatchId> id,
                                                          const std::vector<db::BatchStatement>& statements,
                                                          bool more) {
  return db::db_batch_part(state_, id, statements, more);
}
Result<void> DbStateCommands::batch_rollback(db::BatchId id) { return db::db_batch_rollback(state_, id); }
// Asked of the store's state each time; no copy is kept here that could fall out of step.
std::optional<db::BatchId> DbStateCommands::open_batch() { return db::db_open_batch(state_); }
Result<void> DbStateCommands::relocate(const std::optional<std::string>& new_dir) {
  return db::db_relocate(state_, new_dir);
}

}  // namespace velmarind::bridge
