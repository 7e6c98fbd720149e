#pragma once
// One keyed database in a throw-away application-data folder per fuzzing
// process, with a work budget so that runaway statements end quickly.

#include <filesystem>

#include "db/db.hpp"

namespace velmarind::fuzz {

// The process's throw-away folder, made on first use and set as
// XDG_DATA_HOME; removed when the process exits.
const std::filesystem::path& fuzz_data_home();

// Opened on first use; the folder is removed when the process exits.
db::DbState& fuzz_database();

// Gives the next statement a fresh work budget.
void reset_budget();

// Puts the work budget and the size limits on whatever connection `state`
// holds now (db_init and db_relocate replace it), then resets the budget.
void arm(db::DbState& state);

// Aborts the process; used when an invariant does not hold.
[[noreturn]] void violated(const char* what);

}  // namespace velmarind::fuzz
