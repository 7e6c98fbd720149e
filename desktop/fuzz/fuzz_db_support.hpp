#pragma once
// One keyed database in a throw-away application-data folder per fuzzing
// process, with a work budget so that runaway statements end quickly.

#include "db/db.hpp"

namespace velmarind::fuzz {

// Opened on first use; the folder is removed when the process exits.
db::DbState& fuzz_database();

// Gives the next statement a fresh work budget.
void reset_budget();

// Aborts the process; used when an invariant does not hold.
[[noreturn]] void violated(const char* what);

}  // namespace velmarind::fuzz
