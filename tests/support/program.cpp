/*
 * Runs the program through the shell and exchanges data with it by files in a temporary folder.
 * The input is written to .stdin there, the shell redirects both output streams to files beside
 * it, and these are read back once the command has ended.
 */
#include "tests/support/program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so it needs a writable string.
  std::string templ = (fs::temp_directory_path() / "orvalo-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!std::getenv("ORVALO_KEEP_TEST_DIRS")) fs::remove_all(path, ec);
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::ofstream out(file(name), std::ios::binary);
  out << content;
}

std::string TempDir::read(const std::string& name) const { return slurp(file(name)); }

bool TempDir::exists(const std::string& name) const { return fs::exists(file(name)); }

void TempDir::copy_data(const std::string& name) const {
  fs::copy_file(std::string(ORVALO_TESTDATA) + "/" + name, file(name), fs::copy_options::overwrite_existing);
}

ProgramRun run_orvalo(const TempDir& dir, const std::string& input, int timeout_seconds, const std::string& display) {
  dir.write(".stdin", input);
  std::string env = display.empty() ? "env -u DISPLAY" : "env DISPLAY=" + display;
  // If the program outlives the first signal at the timeout, -k 5 kills it five seconds later.
  std::string command = "cd '" + dir.path + "' && " + env + " timeout -k 5 " + std::to_string(timeout_seconds) +
                        " '" + ORVALO_EXE + "' < .stdin > .stdout 2> .stderr";
  int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.output = dir.read(".stdout");
  run.errors = dir.read(".stderr");
  return run;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
