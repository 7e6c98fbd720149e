/*
 * Lets the dispatcher work on the store through the abstract `DatabaseCommands` interface, with a
 * borrowed state as its only data.
 */
#pragma once
// Binds the dispatcher's database bodies to the encrypted store's state.

#include "bridge/own_commands.hpp"
#include "db/db.hpp"

namespace velmarind::bridge {

class DbStateCommands final : public DatabaseCommands {
 public:
  explicit DbStateCommands(db::DbState& state) : state_(state) {}
  [[nodiscard]] Result<std::optional<std::string>> init(const std::optional<std::string>& custom_dir) override;
  [[nodiscard]] Result<nlohmann::json> query(std::string_view sql, const nlohmann::json& params) override;
  // The one override the base does not demand; without it the base version would still answer, by
  // way of `query`.
  [[nodiscard]] Result<std::string> query_json(std::string_view sql, const nlohmann::json& params) override;
  [[nodiscard]] Result<void> execute(std::string_view sql, const nlohmann::json& params) override;
  [[nodiscard]] Result<std::optional<db::BatchId>> batch(std::optional<db::BatchId> id,
                                                         const std::vector<db::BatchStatement>& statements,
                                                         bool more) override;
  [[nodiscard]] Result<void> batch_rollback(db::BatchId id) override;
  [[nodiscard]] std::optional<db::BatchId> open_batch() override;
  [[nodiscard]] Result<void> relocate(const std::optional<std::string>& new_dir) override;

 private:
  // Not owned: the state must outlive this object, since every command reaches through this
  // reference.
  db::DbState& state_;
};

}  // namespace velmarind::bridge
