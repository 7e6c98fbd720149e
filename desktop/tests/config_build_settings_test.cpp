/*
 * Runs the Node script that turns the settings file into C++ source, as a process of its own, and
 * checks what it writes or how it refuses. `generate` changes one key in a copy of the
 * repository's settings, runs the script on it and collects the results. The tests for good values
 * look for exact pieces of the source, and the table of bad values looks for exit status 1 and a
 * telling message. Since just one key changes, the repository's own settings must be valid, and
 * `node` must be on the path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace velmarind::config {
namespace {
namespace fs = std::filesystem;

// Runs the build-settings generator on the repository's settings file with
// one key changed; answers its exit status, error output and generated source.
struct GeneratorRun {
  // The script's exit code, or -1 if the process did not end by exiting.
  int status;
  std::string errors;
  std::string source;
};

// A file that cannot be opened reads as an empty string, so a run that leaves no source behind
// needs no special case.
std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A null `value` removes the key; otherwise the key is set, whether or not it was there before.
GeneratorRun generate(const std::string& key, const nlohmann::json* value) {
  // The process id keeps test programs running side by side apart. Runs within one process share
  // the directory and so must follow one another.
  const fs::path dir = fs::temp_directory_path() / ("gen-settings-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto settings = nlohmann::json::parse(read(fs::path(VELMARIND_SOURCE_DIR) / ".." / "build-settings.json"));
  if (value) settings[key] = *value; else settings.erase(key);
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the script reads it.
  std::ofstream(dir / "settings.json") << settings.dump();
  // VELMARIND_SOURCE_DIR must be a string literal, as it is joined to its neighbours at compile
  // time. The single quotes keep a path with spaces in one piece.
  const std::string command = "node '" VELMARIND_SOURCE_DIR "/tools/gen-build-settings.mjs' '" +
                              (dir / "settings.json").string() + "' '" + (dir / "out.cpp").string() +
                              "' 2>'" + (dir / "errors.txt").string() + "'";
  // `system` answers a wait status, not the exit code, so the code has to be unpacked. A shell
  // that cannot find `node` exits with 127, which matches neither the 0 nor the 1 the tests
  // expect.
  const int raw = std::system(command.c_str());
  // Both files must be read before the directory is removed below.
  GeneratorRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(dir / "errors.txt"), read(dir / "out.cpp")};
  fs::remove_all(dir);
  return result;
}

TEST(BuildSettingsGenerator, CompilesTheValuesIn) {
  const nlohmann::json host = "https://updates.velmarind.example";
  const GeneratorRun run = generate("updateHost", &host);
  ASSERT_EQ(run.status, 0) << run.errors;
  // The field name and the closing comma are part of the search, so the value must be complete and
  // stand in its own field.
  EXPECT_NE(run.source.find(".update_host = \"https://updates.velmarind.example\","), std::string::npos)
      << run.source;
}

// One name holds letters outside ASCII and must not cause a refusal. The pages must come out as
// one list, in the order the makers were given.
TEST(BuildSettingsGenerator, CompilesInTheMakersPagesWhateverScriptTheirNamesUse) {
  const nlohmann::json makers = nlohmann::json::array(
      {{{"name", "Ioana \u0218tef\u0103nescu"}, {"profilePage", "https://www.linkedin.com/in/ioana-s"}},
       {{"name", "Studio Nord"}, {"profilePage", "https://studio.example/team"}}});
  const GeneratorRun run = generate("makers", &makers);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.source.find(R"({"https://www.linkedin.com/in/ioana-s", "https://studio.example/team"})"), std::string::npos)
      << run.source;
  EXPECT_EQ(run.source.find("Nord"), std::string::npos) << "names are not compiled in";
}

TEST(BuildSettingsGenerator, EscapesQuotesAndBackslashes) {
  // The value itself is pk"x\y. `dump` escapes it for JSON, the script reads it back, and it must
  // then be escaped again for C++.
  const nlohmann::json key = "pk\"x\\y";
  const GeneratorRun run = generate("backendPublishableKey", &key);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.source.find(R"(.backend_publishable_key = "pk\"x\\y",)"), std::string::npos) << run.source;
}

// Each case spoils one key and expects the message to point at it. Inside a list the message gives
// the position too, as in "makers[0].profilePage". The rules differ by key: "updateHost" must use
// https, while the message for "webAppOrigin" allows http as well.
TEST(BuildSettingsGenerator, RefusesMalformedValuesNamingTheKey) {
  struct Case {
    std::string key;
    nlohmann::json value;  // null: the key is missing
    // A part of the message is enough; the rest of the error output is free to change.
    std::string error;
  };
  const Case cases[] = {
      {"backendOrigin", "https://abc.supabase.co/", "\"backendOrigin\" must be an origin"},
      {"backendOrigin", "https://abc.supabase.co/rest", "\"backendOrigin\" must be an origin"},
      {"webAppOrigin", "HTTPS://App.Example", "\"webAppOrigin\" must be an origin"},
      {"webAppOrigin", "ftp://app.example", "\"webAppOrigin\" must be an http or https address"},
      {"googleAccountsOrigin", "https://user@accounts.example", "must not carry a user name"},
      {"googleApiOrigin", "https://*.googleapis.com", "\"googleApiOrigin\" must be an origin"},
      {"updateHost", "updates.example", "\"updateHost\" is not an address"},
      {"updateHost", "http://updates.example", "\"updateHost\" must use https"},
      {"makers", nlohmann::json::array({{{"name", "Studio"}, {"profilePage", "http://studio.example/team"}}}),
       "\"makers[0].profilePage\" must use https"},
      {"modelKeyPage", nullptr, "\"modelKeyPage\" must be a text"},
      {"privacyUrl", "https://velmarind.example/privacy#top", "\"privacyUrl\" must not carry a fragment"},
      {"termsUrl", "https://velmarind.example/a b", "\"termsUrl\" must be written in normal form"},
      {"supportEmail", "support@velmarind.example?cc=evil@x.example", "\"supportEmail\" must be a plain e-mail address"},
      {"backendPublishableKey", "", "\"backendPublishableKey\" must not be empty"},
      {"backendPublishableKey", "key\nevil", "\"backendPublishableKey\" may hold printable ASCII characters only"},
      {"updatePublicKey", "bm90IGEga2V5", "\"updatePublicKey\" must be the Base64 of a minisign public-key file"},
      {"crashReportHosts", "https://*.ingest.sentry.io", "\"crashReportHosts\" must be a list"},
      {"crashReportHosts", nlohmann::json::array({"https://*.ingest.sentry.io/x"}), "\"crashReportHosts[0]\" must be an origin"},
      {"makers", nlohmann::json::array({"https://studio.example/team"}), "\"makers[0]\" must be an object with a name and a profile page"},
      {"makers", nlohmann::json::array({{{"profilePage", "https://studio.example/team"}}}), "\"makers[0].name\" must be a non-empty text"},
      {"makers", nlohmann::json::array({{{"name", " "}, {"profilePage", "https://studio.example/team"}}}), "\"makers[0].name\" must be a non-empty text"},
      {"makers", nlohmann::json::array({{{"name", "Studio\nNord"}, {"profilePage", "https://studio.example/team"}}}), "without control characters"},
      {"makers", nlohmann::json::array({{{"name", "Studio"}, {"profilePage", 42}}}), "\"makers[0].profilePage\" must be a non-empty printable text"},
      {"makers", nullptr, "\"makers\" must be a list"},
  };
  for (const auto& c : cases) {
    // A null in the table becomes a null pointer, so the key is erased and not written as a JSON
    // null.
    const GeneratorRun run = generate(c.key, c.value.is_null() ? nullptr : &c.value);
    // The status must be exactly 1. The message is checked as well, because Node also exits with 1
    // on an uncaught exception.
    EXPECT_EQ(run.status, 1) << c.key << " " << c.value;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.key << ": " << run.errors;
  }
}

}  // namespace
}  // namespace velmarind::config
