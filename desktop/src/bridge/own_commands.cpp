/*
 * Turns a command name and its JSON arguments into a call on the database or on the window's
 * buttons, and the result back into JSON. `dispatch` knows every command, while `dispatch_json`
 * takes only `db_query` and answers in ready text. Both read a statement through the same helper,
 * so bad arguments fail alike on either path. A name that matches nothing gives nullopt, which is
 * different from an error.
 */
#include "bridge/own_commands.hpp"

#include "bridge/args.hpp"
#include "bridge/json_writer.hpp"

namespace velmarind::bridge {
namespace {

// For commands with nothing to return: success becomes JSON null and an error keeps its text.
Result<nlohmann::json> as_null(Result<void> r) {
  if (!r) return fail(r.error());
  return nlohmann::json(nullptr);
}

struct Statement {
  std::string sql;
  nlohmann::json params;
};

// `statements`: an array of objects, each with the keys of one statement.
Result<std::vector<db::BatchStatement>> read_batch(const ArgReader& in) {
  auto list = in.required_array("statements");
  if (!list) return fail(list.error());
  std::vector<db::BatchStatement> out;
  out.reserve(list.value().size());
  for (auto& item : list.value()) {
    // An item that is not an object gets `end()` for both keys, so the test below refuses it
    // before either iterator is read.
    const auto sql = item.is_object() ? item.find("sql") : item.end();
    const auto params = item.is_object() ? item.find("params") : item.end();
    if (sql == item.end() || !sql->is_string() || params == item.end() || !params->is_array()) {
      // One bad item refuses the whole list. The database has not been called yet, so no statement
      // of this part has run.
      return in.wrong_type("statements", item, "a map with a string `sql` and a sequence `params`");
    }
    out.push_back({sql->get<std::string>(), std::move(*params)});
  }
  return out;
}

Result<Statement> read_statement(const ArgReader& in) {
  auto sql = in.required_string("sql");
  if (!sql) return fail(sql.error());
  auto params = in.required_array("params");
  if (!params) return fail(params.error());
  return Statement{std::move(sql.value()), std::move(params.value())};
}

}  // namespace

// Fallback for bodies that cannot write text themselves: the rows are built as a JSON value first
// and then written out, so both forms are in memory for a moment.
Result<std::string> DatabaseCommands::query_json(std::string_view sql, const nlohmann::json& params) {
  auto rows = query(sql, params);
  if (!rows) return fail(rows.error());
  std::string out;
  append_json(out, rows.value());
  return out;
}

// nullopt sends the caller on to `dispatch`. Once the name matches, even an argument error is
// returned as an answer, so the command is not tried a second time.
std::optional<Result<std::string>> OwnCommands::dispatch_json(std::string_view command, const nlohmann::json& args) {
  if (command != "db_query") return std::nullopt;
  auto statement = read_statement(ArgReader(command, args));
  if (!statement) return fail(statement.error());
  return db_.query_json(statement.value().sql, statement.value().params);
}

std::optional<Result<nlohmann::json>> OwnCommands::dispatch(std::string_view command, const nlohmann::json& args,
                                                            const SeatButtons& seat) {
  const ArgReader in(command, args);
  if (command == "db_init") {
    auto dir = in.optional_string("customDir");
    if (!dir) return fail(dir.error());
    auto opened = db_.init(dir.value());
    if (!opened) return fail(opened.error());
    const auto& custom = opened.value();
    // `customDir` is present in the answer either way, as null when the default folder was opened.
    return nlohmann::json{{"customDir", custom ? nlohmann::json(*custom) : nlohmann::json(nullptr)}};
  }
  if (command == "db_query" || command == "db_execute") {
    auto statement = read_statement(in);
    if (!statement) return fail(statement.error());
    const auto& [sql, params] = statement.value();
    if (command == "db_query") return db_.query(sql, params);
    return as_null(db_.execute(sql, params));
  }
  if (command == "db_batch") {
    auto statements = read_batch(in);
    if (!statements) return fail(statements.error());
    auto batch = in.optional_u64("batch");
    if (!batch) return fail(batch.error());
    auto more = in.optional_bool("more");
    if (!more) return fail(more.error());
    auto open = db_.batch(batch.value(), statements.value(), more.value());
    if (!open) return fail(open.error());
    // The id goes back only while the batch is open. For example, a first part with `more` true
    // may answer {"batch": 7}; the page sends 7 as `batch` with the next part, and a last part
    // that ends the batch answers null.
    if (!open.value()) return nlohmann::json(nullptr);
    return nlohmann::json{{"batch", *open.value()}};
  }
  if (command == "db_batch_rollback") {
    auto batch = in.required_u64("batch");
    if (!batch) return fail(batch.error());
    return as_null(db_.batch_rollback(batch.value()));
  }
  if (command == "db_relocate") {
    auto dir = in.optional_string("newDir");
    if (!dir) return fail(dir.error());
    return as_null(db_.relocate(dir.value()));
  }
  if (command == "seat_traffic_lights") {
    auto height = in.required_number("barHeight");
    if (!height) return fail(height.error());
    // Stored before the buttons are seated, so the height is kept even when the caller gave no
    // `seat` function.
    bar_->set(height.value());
    if (seat) seat(height.value());
    return nlohmann::json(nullptr);
  }
  return std::nullopt;
}

}  // namespace velmarind::bridge
