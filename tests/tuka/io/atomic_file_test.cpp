// Output files appear whole or not at all, never damage what stands at their
// path, and one run's files change together.
#include "io/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "io/input_error.h"
#include "io/output_target.h"

namespace tuka_tool {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path FreshDirectory(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("tuka_atomic_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// The message a refused write gives, or "" when it went through.
std::string Refusal(const std::function<void()>& write) {
  try {
    write();
  } catch (const InputError& e) {
    return e.what();
  }
  return "";
}

// One kind of file at the output path: how to lay it out in `dir`, what the
// write must do to it.
struct FileKind {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;  // returns the path written
  const char* refusal;                                // "": the write goes through
  std::function<void(const fs::path& dir, const fs::path& path)> check;
};

const std::string kNew = "new contents\n";

std::vector<FileKind> FileKinds() {
  return {
      {"missing", [](const fs::path& dir) { return dir / "map.svg"; }, "",
       [](const fs::path& dir, const fs::path& path) {
         EXPECT_EQ(Contents(path), kNew);
         EXPECT_EQ(Names(dir), (std::set<std::string>{"map.svg"}));
       }},
      {"regular_mode_600",
       [](const fs::path& dir) {
         std::ofstream(dir / "map.svg") << "old";
         chmod((dir / "map.svg").c_str(), 0600);
         return dir / "map.svg";
       },
       "",
       [](const fs::path& dir, const fs::path& path) {
         EXPECT_EQ(Contents(path), kNew);
         struct stat status;
         ASSERT_EQ(stat(path.c_str(), &status), 0);
         EXPECT_EQ(status.st_mode & 0777, 0600u);
         EXPECT_EQ(Names(dir), (std::set<std::string>{"map.svg"}));
       }},
      {"symbolic_link",
       [](const fs::path& dir) {
         fs::create_directories(dir / "real");
         std::ofstream(dir / "real" / "map.svg") << "old";
         fs::create_symlink("real/map.svg", dir / "link.svg");
         return dir / "link.svg";
       },
       "",
       [](const fs::path& dir, const fs::path& path) {
         EXPECT_TRUE(fs::is_symlink(path));
         EXPECT_EQ(fs::read_symlink(path), "real/map.svg");
         EXPECT_EQ(Contents(dir / "real" / "map.svg"), kNew);
         EXPECT_EQ(Names(dir / "real"), (std::set<std::string>{"map.svg"}));
       }},
      {"dangling_symbolic_link",
       [](const fs::path& dir) {
         fs::create_symlink("made.svg", dir / "link.svg");
         return dir / "link.svg";
       },
       "",
       [](const fs::path& dir, const fs::path& path) {
         EXPECT_TRUE(fs::is_symlink(path));
         EXPECT_EQ(Contents(dir / "made.svg"), kNew);
       }},
      {"hard_link",
       [](const fs::path& dir) {
         std::ofstream(dir / "map.svg") << "old";
         fs::create_hard_link(dir / "map.svg", dir / "other.svg");
         return dir / "map.svg";
       },
       "hard links",
       [](const fs::path& dir, const fs::path& path) {
         EXPECT_EQ(Contents(path), "old");
         EXPECT_EQ(fs::hard_link_count(path), 2u);
         EXPECT_EQ(Names(dir), (std::set<std::string>{"map.svg", "other.svg"}));
       }},
      {"directory",
       [](const fs::path& dir) {
         fs::create_directories(dir / "map.svg");
         return dir / "map.svg";
       },
       "directory",
       [](const fs::path& dir, const fs::path& path) {
         EXPECT_TRUE(fs::is_directory(path));
         EXPECT_EQ(Names(dir), (std::set<std::string>{"map.svg"}));
       }},
      {"folder_missing", [](const fs::path& dir) { return dir / "missing" / "map.svg"; },
       "No such file",
       [](const fs::path& dir, const fs::path&) { EXPECT_TRUE(Names(dir).empty()); }},
      {"null_device", [](const fs::path&) { return fs::path("/dev/null"); }, "",
       [](const fs::path& dir, const fs::path& path) {
         EXPECT_TRUE(fs::is_character_file(path));
         EXPECT_TRUE(Names(dir).empty());
       }},
  };
}

TEST(AtomicFile, EachKindOfFileAtThePathIsWrittenOrRefusedWithoutDamage) {
  for (const FileKind& kind : FileKinds()) {
    SCOPED_TRACE(kind.name);
    const fs::path dir = FreshDirectory(kind.name);
    const fs::path path = kind.make(dir);
    const std::string refusal = Refusal([&] { WriteFileAtomically(path.string(), kNew); });
    if (*kind.refusal == '\0') {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(path.string() + ": "), std::string::npos) << refusal;
      EXPECT_NE(refusal.find(kind.refusal), std::string::npos) << refusal;
    }
    kind.check(dir, path);
    fs::remove_all(dir);
  }
}

// Another user's link in a folder shared by all (/tmp) may point anywhere;
// root following it would overwrite whatever it names.
TEST(AtomicFile, ALinkPlantedByAnotherUserInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can plant a link owned by another user";
  const fs::path dir = FreshDirectory("planted");
  std::ofstream(dir / "victim") << "precious";
  fs::create_directories(dir / "shared");
  ASSERT_EQ(chmod((dir / "shared").c_str(), 01777), 0);
  fs::create_symlink(dir / "victim", dir / "shared" / "map.svg");
  ASSERT_EQ(lchown((dir / "shared" / "map.svg").c_str(), 4242, 4242), 0);
  const std::string refusal =
      Refusal([&] { WriteFileAtomically((dir / "shared" / "map.svg").string(), kNew); });
  EXPECT_NE(refusal.find("not followed"), std::string::npos) << refusal;
  EXPECT_EQ(Contents(dir / "victim"), "precious");
  // The same link of this user's own is followed.
  ASSERT_EQ(lchown((dir / "shared" / "map.svg").c_str(), 0, 0), 0);
  EXPECT_EQ(Refusal([&] { WriteFileAtomically((dir / "shared" / "map.svg").string(), kNew); }), "");
  EXPECT_EQ(Contents(dir / "victim"), kNew);
  fs::remove_all(dir);
}

TEST(AtomicFile, AFifoIsWrittenAsAStreamAndStaysAFifo) {
  const fs::path dir = FreshDirectory("fifo");
  const fs::path fifo = dir / "map.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Open for reading and writing, so that the writer need not wait for a
  // reader; the text fits in the pipe.
  const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  WriteFileAtomically(fifo.string(), kNew);
  char buffer[256];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0u), kNew);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir), (std::set<std::string>{"map.svg"}));
  fs::remove_all(dir);
}

TEST(AtomicFile, OneFailingFileOfARunChangesNoneOfThem) {
  const fs::path dir = FreshDirectory("together");
  std::ofstream(dir / "a.geojson") << "old";
  // The stream fails after the temporary files are complete; a directory is
  // refused before anything is written.
  for (const fs::path& failing : {fs::path("/dev/full"), dir / "occupied"}) {
    SCOPED_TRACE(failing.string());
    fs::create_directories(dir / "occupied");
    const std::string refusal = Refusal([&] {
      WriteFilesTogether({{(dir / "a.geojson").string(), kNew},
                          {(dir / "b.kml").string(), kNew},
                          {failing.string(), kNew}});
    });
    EXPECT_NE(refusal.find(failing.string() + ": cannot write"), std::string::npos) << refusal;
    EXPECT_EQ(Contents(dir / "a.geojson"), "old");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"a.geojson", "occupied"}));
  }
  fs::remove_all(dir);
}

// A streamed output is made while it is written, beside its target: the
// target keeps its old content until the whole set is put in place, and a
// stream that fails part way (its own error, or a later output's) leaves
// no file of the run and no temporary file.
TEST(AtomicFile, AStreamedOutputIsPutInPlaceOnlyWithTheWholeSet) {
  const fs::path dir = FreshDirectory("streamed");
  const std::string data = (dir / "a.sigmf-data").string();
  std::ofstream(data) << "old";
  const auto blocks = [&](int count, bool fail) {
    return [=](const OutputSink& sink) {
      for (int b = 0; b < count; ++b) {
        // What the run makes is not visible at the target while it writes.
        EXPECT_EQ(Contents(data), "old");
        sink(std::string(1000, static_cast<char>('a' + b)));
      }
      if (fail) throw InputError("the rendering failed");
    };
  };
  struct Case {
    const char* what;
    bool stream_fails;
    std::string later;  // a second output
  };
  for (const Case& c : {Case{"the stream", true, (dir / "b.json").string()},
                        Case{"a later output", false, "/dev/full"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(Refusal([&] {
                WriteFilesTogether({{data, "", blocks(3, c.stream_fails)}, {c.later, kNew}});
              }),
              "");
    EXPECT_EQ(Contents(data), "old");
    EXPECT_EQ(Names(dir), std::set<std::string>{"a.sigmf-data"});
  }
  WriteFilesTogether({{data, "", blocks(3, false)}, {(dir / "b.json").string(), kNew}});
  EXPECT_EQ(Contents(data),
            std::string(1000, 'a') + std::string(1000, 'b') + std::string(1000, 'c'));
  EXPECT_EQ(Contents(dir / "b.json"), kNew);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"a.sigmf-data", "b.json"}));
  fs::remove_all(dir);
}

// The last step can fail too: a directory put where a file stood while the
// run wrote its temporary files. The files already renamed into place go
// back. The FIFO holds the writer between its temporary files and its
// renames, until the reader has done the damage.
TEST(AtomicFile, AFailingRenamePutsBackTheFilesAlreadyInPlace) {
  const fs::path dir = FreshDirectory("undo");
  std::ofstream(dir / "a.geojson") << "old a";
  std::ofstream(dir / "b.kml") << "old b";
  if (renameat2(AT_FDCWD, (dir / "a.geojson").c_str(), AT_FDCWD, (dir / "b.kml").c_str(),
                RENAME_EXCHANGE) != 0) {
    GTEST_SKIP() << "this file system cannot swap two names";
  }
  std::ofstream(dir / "a.geojson") << "old a";
  std::ofstream(dir / "b.kml") << "old b";
  const fs::path fifo = dir / "c.svg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread saboteur([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Names(dir).size() < 5 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    fs::remove(dir / "b.kml");
    fs::create_directories(dir / "b.kml" / "inside");
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buffer[256];
    while (fd >= 0 && read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  });
  const std::string refusal = Refusal([&] {
    WriteFilesTogether({{(dir / "a.geojson").string(), kNew},
                        {(dir / "b.kml").string(), kNew},
                        {fifo.string(), kNew}});
  });
  saboteur.join();
  EXPECT_NE(refusal.find("b.kml: cannot write"), std::string::npos) << refusal;
  EXPECT_EQ(Contents(dir / "a.geojson"), "old a");
  EXPECT_TRUE(fs::is_directory(dir / "b.kml" / "inside"));
  EXPECT_EQ(Names(dir), (std::set<std::string>{"a.geojson", "b.kml", "c.svg"}));
  fs::remove_all(dir);
}

TEST(AtomicFile, AnOutputOverTheInputOrTwoOutputsOnOneFileAreRefused) {
  const fs::path dir = FreshDirectory("same");
  std::ofstream(dir / "same.json") << "{}";
  fs::create_symlink("same.json", dir / "alias.json");
  const std::string input = (dir / "same.json").string();
  const std::string dotted = (dir / "." / "m.svg").string();
  struct Case {
    std::vector<std::string> outputs;
    std::string named;  // the path the refusal must name
  };
  const Case cases[] = {
      {{input}, input},
      {{(dir / "alias.json").string()}, (dir / "alias.json").string()},
      {{(dir / "m.svg").string(), dotted}, dotted},
  };
  for (const Case& c : cases) {
    const std::string refusal = Refusal([&] { CheckOutputPaths({input}, c.outputs); });
    EXPECT_EQ(refusal.rfind(c.named + ": ", 0), 0u) << refusal;
  }
  EXPECT_EQ(Refusal([&] { CheckOutputPaths({input}, {"/dev/null", "/dev/null"}); }), "");
  EXPECT_EQ(Contents(dir / "same.json"), "{}");
  fs::remove_all(dir);
}

TEST(AtomicFile, AnInterruptedRunLeavesNoTemporaryFile) {
  const fs::path dir = FreshDirectory("interrupted");
  const fs::path fifo = dir / "waits.kml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The temporary file of the map is complete; opening the FIFO, which
    // has no reader, waits for the signal.
    try {
      WriteFilesTogether(
          {{(dir / "map.svg").string(), std::string(1 << 20, 'x')}, {fifo.string(), kNew}});
    } catch (...) {
    }
    _exit(0);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (Names(dir).size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(Names(dir).size(), 2u) << "no temporary file appeared";
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"waits.kml"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tuka_tool
