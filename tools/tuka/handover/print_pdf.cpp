#include "handover/print_pdf.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "io/input_error.h"
#include "io/temporary_files.h"

namespace tuka_tool {
namespace {

namespace fs = std::filesystem;

bool Executable(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// A folder of its own, removed with what is in it when the object goes, or
// by an interrupt before then.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    const std::string pattern = std::string(base && *base ? base : "/tmp") + "/tuka-report-XXXXXX";
    path_ = CreateTemporaryFolder(pattern);
    if (path_.empty()) throw InputError(pattern + ": cannot make a folder to print the PDF in");
  }
  ~PrivateFolder() { RemoveTemporaryFolder(path_); }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `arguments` with standard input from /dev/null, standard output
// and error into `log` and $TMPDIR set to `folder`, in a process group of
// its own that an interrupt ends before it removes `folder`, so that the
// child leaves nothing of its own elsewhere; returns the exit status (-1:
// could not run).
int Run(const std::vector<std::string>& arguments, const fs::path& log, const fs::path& folder) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Built before the fork: the child may call only what is safe there.
  const std::string tmpdir = "TMPDIR=" + folder.string();
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) envp.push_back(*e);
  envp.push_back(const_cast<char*>(tmpdir.c_str()));
  envp.push_back(nullptr);
  pid_t child = 0;
  {
    const TemporaryFileSignalsHeld held;  // until the child is known to the interrupt
    child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      setpgid(0, 0);
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    setpgid(child, child);
    SetTemporaryFolderWriter(child);
  }
  int status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  SetTemporaryFolderWriter(0);
  if (waited < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::string FindChromium() {
  if (const char* given = std::getenv("TUKA_CHROMIUM"); given && *given) return given;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  std::vector<std::string> dirs;
  for (std::string dir; std::getline(folders, dir, ':');) dirs.push_back(dir.empty() ? "." : dir);
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    for (const std::string& dir : dirs) {
      const fs::path candidate = fs::path(dir) / name;
      if (Executable(candidate)) return candidate.string();
    }
  }
  return {};
}

std::string PrintPdf(const std::string& chromium, const std::string& html,
                     const std::string& pdf_path) {
  const PrivateFolder folder;
  const fs::path page = folder.path() / "report.html";
  const fs::path pdf = folder.path() / "report.pdf";
  const fs::path log = folder.path() / "chromium.log";
  {
    std::ofstream out(page, std::ios::binary);
    out << html;
    if (!out.flush()) throw InputError(pdf_path + ": cannot stage the page for printing");
  }
  std::vector<std::string> arguments = {chromium,
                                        "--headless",
                                        "--disable-gpu",
                                        "--no-first-run",
                                        "--no-default-browser-check",
                                        "--disable-extensions",
                                        "--user-data-dir=" + (folder.path() / "profile").string(),
                                        "--no-pdf-header-footer",
                                        "--print-to-pdf-no-header",  // its older name
                                        "--print-to-pdf=" + pdf.string()};
  // Chromium's sandbox refuses to run as root.
  if (geteuid() == 0) arguments.push_back("--no-sandbox");
  arguments.push_back("file://" + page.string());
  const int status = Run(arguments, log, folder.path());
  std::string bytes = ReadAll(pdf);
  if (status != 0 || bytes.rfind("%PDF", 0) != 0) {
    std::string said = ReadAll(log);
    if (said.size() > 400) said = said.substr(said.size() - 400);
    throw InputError(pdf_path + ": " + chromium + " printed no PDF (exit status " +
                     std::to_string(status) + ")" + (said.empty() ? "" : ": " + said));
  }
  return bytes;
}

}  // namespace tuka_tool
