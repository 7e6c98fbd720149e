#pragma once
// The program's own bridge commands: db_init, db_query, db_execute,
// db_batch, db_batch_rollback, db_relocate and seat_traffic_lights.
// Arguments are read in a fixed order and the first one that cannot be read
// ends the request before any body runs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/bar_height.hpp"
#include "common/result.hpp"
#include "db/db.hpp"

namespace velmarind::bridge {

// The database service's command bodies, as the dispatcher sees them.
class DatabaseCommands {
 public:
  virtual ~DatabaseCommands() = default;
  // Answers the custom folder it opened, none for the default one.
  [[nodiscard]] virtual Result<std::optional<std::string>> init(const std::optional<std::string>& custom_dir) = 0;
  [[nodiscard]] virtual Result<nlohmann::json> query(std::string_view sql, const nlohmann::json& params) = 0;
  // query's answer as compact JSON text; bodies that can write rows straight
  // to text override it.
  [[nodiscard]] virtual Result<std::string> query_json(std::string_view sql, const nlohmann::json& params);
  [[nodiscard]] virtual Result<void> execute(std::string_view sql, const nlohmann::json& params) = 0;
  // One part of a batch (see db::db_batch_part): the batch's id while it stays open.
  [[nodiscard]] virtual Result<std::optional<db::BatchId>> batch(std::optional<db::BatchId> id,
                                                                 const std::vector<db::BatchStatement>& statements,
                                                                 bool more) = 0;
  [[nodiscard]] virtual Result<void> batch_rollback(db::BatchId id) = 0;
  // The batch its last part left open, if any.
  [[nodiscard]] virtual std::optional<db::BatchId> open_batch() = 0;
  [[nodiscard]] virtual Result<void> relocate(const std::optional<std::string>& new_dir) = 0;
};

// Seats the calling window's buttons for a strip of the given height.
using SeatButtons = std::function<void(double bar_height)>;

class OwnCommands {
 public:
  OwnCommands(DatabaseCommands& db, SharedBarHeight bar) : db_(db), bar_(std::move(bar)) {}

  // nullopt when the name is none of ours.
  [[nodiscard]] std::optional<Result<nlohmann::json>> dispatch(std::string_view command, const nlohmann::json& args,
                                                               const SeatButtons& seat);
  // For commands whose answers can be large (db_query): the answer as
  // compact JSON text, the same text dispatch's value would give. nullopt
  // for every other command.
  [[nodiscard]] std::optional<Result<std::string>> dispatch_json(std::string_view command, const nlohmann::json& args);

  [[nodiscard]] DatabaseCommands& database() { return db_; }

 private:
  DatabaseCommands& db_;
  SharedBarHeight bar_;
};

}  // namespace velmarind::bridge
