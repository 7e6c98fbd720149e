#include "bridge/own_commands.hpp"

#include "bridge/args.hpp"

namespace velmarind::bridge {
namespace {

Result<nlohmann::json> as_null(Result<void> r) {
  if (!r) return fail(r.error());
  return nlohmann::json(nullptr);
}

}  // namespace

std::optional<Result<nlohmann::json>> OwnCommands::dispatch(std::string_view command, const nlohmann::json& args,
                                                            const SeatButtons& seat) {
  const ArgReader in(command, args);
  if (command == "db_init") {
    auto dir = in.optional_string("customDir");
    if (!dir) return fail(dir.error());
    return as_null(db_.init(dir.value()));
  }
  if (command == "db_query" || command == "db_execute") {
    auto sql = in.required_string("sql");
    if (!sql) return fail(sql.error());
    auto params = in.required_array("params");
    if (!params) return fail(params.error());
    if (command == "db_query") return db_.query(sql.value(), params.value());
    return as_null(db_.execute(sql.value(), params.value()));
  }
  if (command == "db_relocate") {
    auto dir = in.optional_string("newDir");
    if (!dir) return fail(dir.error());
    return as_null(db_.relocate(dir.value()));
  }
  if (command == "seat_traffic_lights") {
    auto height = in.required_number("barHeight");
    if (!height) return fail(height.error());
    bar_->set(height.value());
    if (seat) seat(height.value());
    return nlohmann::json(nullptr);
  }
  return std::nullopt;
}

}  // namespace velmarind::bridge
