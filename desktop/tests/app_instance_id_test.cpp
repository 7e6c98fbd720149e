#include <gio/gio.h>
#include <gtest/gtest.h>

#include "app/instance_id.hpp"
#include "support/scratch_dir.hpp"

namespace velmarind::app {
namespace {

namespace fs = std::filesystem;
using velmarind::testing::ScratchDir;

// The id names the data folder itself: the same folder by any path gives
// one id, two folders two, and each is an id the session bus takes.
TEST(InstanceId, OnePerDataFolder) {
  ScratchDir dir;
  const auto home = dir / "home" / ".local" / "share" / "com.quorvane.velmarind";
  const auto a = dir / "a" / "com.quorvane.velmarind";
  const auto b = dir / "b" / "com.quorvane.velmarind";
  fs::create_directories(home);
  fs::create_directories(a);
  fs::create_symlink(dir / "a", dir / "a-link");
  const auto id = [&](const fs::path& folder) { return instance_id("com.quorvane.velmarind", folder, home); };

  EXPECT_EQ(id(home), "com.quorvane.velmarind") << "the default folder keeps the desktop file's id";
  EXPECT_EQ(id(home / "." / ""), "com.quorvane.velmarind");
  EXPECT_NE(id(a), id(home));
  EXPECT_NE(id(a), id(b)) << "b does not exist yet; it still has its own id";
  EXPECT_EQ(id(a), id(dir / "a-link" / "com.quorvane.velmarind")) << "through a link";
  EXPECT_EQ(id(a), id(dir / "b" / ".." / "a" / "com.quorvane.velmarind"));
  EXPECT_EQ(id(a), instance_id("com.quorvane.velmarind", a, std::nullopt)) << "no home folder";
  for (const auto& folder : {home, a, b}) EXPECT_TRUE(g_application_id_is_valid(id(folder).c_str())) << id(folder);
}

}  // namespace
}  // namespace velmarind::app
