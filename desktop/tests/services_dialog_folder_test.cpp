// Where the export and import dialogs open: the folder of a full default path,
// else the user's documents folder when there is one, else home; never the
// folder the program was started from.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "services/dialog_folder.hpp"
#include "support/scratch_dir.hpp"

namespace velmarind::services {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

TEST(DialogFolder, StartsWhereAUserLooksForTheirFilesAndSuggestsTheName) {
  ScratchDir root;
  const fs::path home = root / "home", documents = home / "Documents", elsewhere = root / "elsewhere";
  fs::create_directories(documents);
  fs::create_directories(elsewhere);
  const UserFolders with_documents{home, documents};
  const UserFolders without_documents{home, std::nullopt};
  const UserFolders documents_gone{home, home / "Missing"};
  struct Case {
    const char* what;
    std::optional<std::string> default_path;
    bool saving;
    UserFolders folders;
    fs::path folder;
    std::string name;
  };
  const Case cases[] = {
      {"a bare file name, saving", "velmarind-export-2026-03-15.json", true, with_documents, documents,
       "velmarind-export-2026-03-15.json"},
      {"a bare file name, no documents folder", "velmarind-export-2026-03-15.json", true, without_documents, home,
       "velmarind-export-2026-03-15.json"},
      {"a documents folder that does not exist", "export.json", true, documents_gone, home, "export.json"},
      {"a relative path", "sub/export.json", true, with_documents, documents, "export.json"},
      {"nothing, opening", std::nullopt, false, with_documents, documents, ""},
      {"nothing, opening, no documents folder", std::nullopt, false, without_documents, home, ""},
      {"a full path", (elsewhere / "export.json").string(), true, with_documents, elsewhere, "export.json"},
      {"a folder", elsewhere.string(), false, with_documents, elsewhere, ""},
      {"a file name when opening", "export.json", false, with_documents, documents, ""},
  };
  for (const auto& c : cases) {
    const DialogStart start = dialog_start(c.default_path, c.saving, c.folders);
    EXPECT_EQ(start.folder, c.folder) << c.what;
    EXPECT_EQ(start.name, c.name) << c.what;
  }
}

}  // namespace
}  // namespace velmarind::services
