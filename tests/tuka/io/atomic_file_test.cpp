// Output files appear whole or not at all.
#include "io/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "io/input_error.h"

namespace tuka_tool {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path FreshDirectory(const char* name) {
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(AtomicFile, ReplacesAnExistingFileAndLeavesNoTemporary) {
  const fs::path dir = FreshDirectory("tuka_atomic_replace");
  const fs::path target = dir / "map.svg";
  std::ofstream(target) << "old";
  WriteFileAtomically(target.string(), "new contents");
  EXPECT_EQ(Contents(target), "new contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  fs::remove_all(dir);
}

TEST(AtomicFile, AFailedWriteLeavesTheTargetAsItWas) {
  const fs::path dir = FreshDirectory("tuka_atomic_fail");
  // Renaming onto a non-empty directory fails after the temporary is written.
  const fs::path target = dir / "occupied";
  fs::create_directories(target / "inside");
  EXPECT_THROW(WriteFileAtomically(target.string(), "text"), InputError);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // A directory that does not exist: nothing is created.
  EXPECT_THROW(WriteFileAtomically((dir / "missing" / "a.svg").string(), "text"), InputError);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tuka_tool
