// A database this process cannot write must not open as if all were well:
// every change made in it would fail and be gone at the next start. The
// cases run as an ordinary user, since root writes through file modes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "db_test_support.hpp"

namespace velmarind::db {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempDataHome;

// A database holding one goal in `folder`, made with this home's key.
void make_database(const fs::path& folder) {
  DbState s;
  ASSERT_TRUE(db_init(s, folder.string()).ok());
  testing::exec(s, testing::kInsertGoal, json::array({"g1", nullptr}));
}

struct Protection {
  const char* name;
  bool make_database;  // a database is there before the folder is protected
  mode_t file_mode;    // 0: left as made
  mode_t folder_mode;
  const char* text;  // what the open answers, before the path it names
  bool names_file;   // the file is named, else the folder
};

void PrintTo(const Protection& p, std::ostream* os) { *os << p.name; }

const Protection kProtections[] = {
    {"file 0444", true, 0444, 0755, "database file is read-only: ", true},
    {"folder 0555", true, 0, 0555, "database folder is read-only: ", false},
    {"new database in a folder 0555", false, 0, 0555, "database folder is read-only: ", false},
};

class WriteAccess : public ::testing::TestWithParam<Protection> {
 protected:
  void protect(const fs::path& folder) {
    const auto& p = GetParam();
    if (p.make_database) make_database(folder);
    fs::create_directories(folder);
    testing::give_to_ordinary_user(home.root());
    if (p.file_mode != 0) fs::permissions(folder / "velmarind.db", static_cast<fs::perms>(p.file_mode));
    fs::permissions(folder, static_cast<fs::perms>(p.folder_mode));
  }
  std::string expected(const fs::path& folder) const {
    const auto& p = GetParam();
    return p.text + (p.names_file ? folder / "velmarind.db" : folder).string();
  }

  TempDataHome home;
  fs::path data = home.root() / "data";
};

TEST_P(WriteAccess, OpeningSaysTheDatabaseCannotBeWritten) {
  {
    DbState s;  // the key first, so the key folder stays writable
    ASSERT_TRUE(db_init(s, (home.root() / "elsewhere").string()).ok());
  }
  protect(data);
  const std::string seen = testing::as_ordinary_user([&] {
    DbState s;
    return testing::error_of(db_init(s, data.string()));
  });
  EXPECT_EQ(seen, expected(data));
}

// Relocation takes over a database found in the target folder only when it
// can write it; otherwise it says why and the previous database stays open.
class RelocationWriteAccess : public WriteAccess {};

TEST_P(RelocationWriteAccess, DoesNotTakeOverADatabaseItCannotWrite) {
  const fs::path current = home.root() / "current";
  {
    DbState s;
    ASSERT_TRUE(db_init(s, current.string()).ok());
  }
  protect(data);
  const std::string seen = testing::as_ordinary_user([&] {
    DbState s;
    if (!db_init(s, current.string()).ok()) return std::string("<no current database>");
    std::string out = testing::error_of(db_relocate(s, data.string()));
    out += "\n" + testing::error_of(db_execute(s, testing::kInsertGoal, json::array({"after", nullptr})));
    return out;
  });
  EXPECT_EQ(seen, expected(data) + "\n<ok>");
  fs::permissions(data, fs::perms::owner_all);
  DbState s;
  ASSERT_TRUE(db_init(s, current.string()).ok());
  EXPECT_EQ(testing::rows(s, "SELECT id FROM goals"), json::parse(R"([["after"]])"));
}

std::string case_name(const ::testing::TestParamInfo<Protection>& param_info) {
  std::string name = param_info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Protections, WriteAccess, ::testing::ValuesIn(kProtections), case_name);
// Only those with a database there to take over.
INSTANTIATE_TEST_SUITE_P(Protections, RelocationWriteAccess, ::testing::ValuesIn(kProtections, kProtections + 2),
                         case_name);

}  // namespace
}  // namespace velmarind::db
