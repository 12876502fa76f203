#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tests/support/process.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void remove_dir(const std::string& path) {
  std::error_code ec;
  if (!std::getenv("ORVALO_KEEP_TEST_DIRS")) fs::remove_all(path, ec);
}

// The folders made and not yet removed, each with the process that made it.
// A death test ends in a child process through exit, before the destructors
// of the folders it made run: at its exit a process removes the folders it
// made itself, never those of the parent it was forked from.
struct MadeDir {
  std::string path;
  pid_t maker;
};

void remove_own_dirs();

std::vector<MadeDir>& made_dirs() {
  static std::vector<MadeDir> dirs;
  static const int atexit_set = std::atexit(remove_own_dirs);  // runs before `dirs` is destroyed
  (void)atexit_set;
  return dirs;
}

void remove_own_dirs() {
  for (const MadeDir& d : made_dirs())
    if (d.maker == getpid()) remove_dir(d.path);
}

}  // namespace

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "orvalo-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path = templ;
  made_dirs().push_back({path, getpid()});
}

TempDir::~TempDir() {
  remove_dir(path);
  std::erase_if(made_dirs(), [this](const MadeDir& d) { return d.path == path; });
}

void TempDir::write(const std::string& name, const std::string& content) const {
  std::ofstream out(file(name), std::ios::binary);
  out << content;
}

std::string TempDir::read(const std::string& name) const { return slurp(file(name)); }

bool TempDir::exists(const std::string& name) const { return fs::exists(file(name)); }

PipeFeed::PipeFeed(const std::string& pipe, const std::string& text) : path(pipe) {
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  writer = std::thread([this, text] {
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t put = write(fd, text.data() + at, text.size() - at);
      if (put <= 0) break;
      at += static_cast<std::size_t>(put);
    }
    close(fd);
  });
}

PipeFeed::~PipeFeed() {
  // A reader of its own lets a writer still waiting for one go, and takes
  // what it writes to the end (at once when the writer is done).
  const int unblock = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (unblock >= 0) {
    fcntl(unblock, F_SETFL, 0);
    char buffer[4096];
    while (read(unblock, buffer, sizeof buffer) > 0) {
    }
    close(unblock);
  }
  writer.join();
}

void TempDir::copy_data(const std::string& name) const {
  fs::copy_file(std::string(ORVALO_TESTDATA) + "/" + name, file(name), fs::copy_options::overwrite_existing);
}

namespace {

using Clock = std::chrono::steady_clock;

// The program running in a test's folder, its standard streams on pipes.
struct Session {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
  std::string pending;       // input not yet written
  bool close_input = false;  // the input ends once `pending` is written
  ProgramRun run;
};

// This environment with DISPLAY set to `display`, or without it.
std::vector<std::string> environment(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  return env;
}

void start(Session& s, const TempDir& dir, const std::string& display) {
  signal(SIGPIPE, SIG_IGN);  // a program that has ended refuses the rest of its input
  int i[2] = {-1, -1}, o[2] = {-1, -1}, e[2] = {-1, -1};
  if (!make_pipe(i) || !make_pipe(o) || !make_pipe(e)) throw std::runtime_error("pipe failed");
  s.pid = spawn({ORVALO_EXE}, {.in = i[0], .out = o[1], .err = e[1]}, dir.path, environment(display));
  close(i[0]);
  close(o[1]);
  close(e[1]);
  s.in = i[1];
  s.out = o[0];
  s.err = e[0];
  fcntl(s.in, F_SETFL, O_NONBLOCK);
}

void close_fd(int& fd) {
  close(fd);
  fd = -1;
}

bool reading(const Session& s) { return s.out >= 0 || s.err >= 0; }

// Reads from `fd` what is there into `text` (the stream is closed at its
// end); the number of bytes read.
std::size_t take(int& fd, std::string& text) {
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) {
    text.append(buf, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }
  if (n == 0 || errno != EINTR) close_fd(fd);
  return 0;
}

void give(Session& s) {
  const ssize_t n = write(s.in, s.pending.data(), s.pending.size());
  if (n > 0) s.pending.erase(0, static_cast<std::size_t>(n));
  if (n < 0 && errno != EAGAIN && errno != EINTR) s.pending.clear();  // the program has closed its input
  if (s.pending.empty() && s.close_input) close_fd(s.in);
}

// Waits up to `ms` for output, or for room for the input; reads what has
// come and writes what fits. The number of output bytes read.
std::size_t pump(Session& s, int ms) {
  pollfd p[3];
  int n = 0;
  if (s.out >= 0) p[n++] = {s.out, POLLIN, 0};
  if (s.err >= 0) p[n++] = {s.err, POLLIN, 0};
  if (s.in >= 0 && !s.pending.empty()) p[n++] = {s.in, POLLOUT, 0};
  if (n == 0 || poll(p, static_cast<nfds_t>(n), ms) <= 0) return 0;
  std::size_t got = 0;
  for (int k = 0; k < n; ++k) {
    if (p[k].revents == 0) continue;
    if (p[k].fd == s.in) {
      give(s);
    } else {
      got += p[k].fd == s.out ? take(s.out, s.run.output) : take(s.err, s.run.errors);
    }
  }
  return got;
}

// Ends a program that ran past its time: the test fails with its last
// output shown.
void stop(Session& s, int seconds, const char* waiting_for) {
  const std::string& out = s.run.output;
  ADD_FAILURE() << "orvalo stopped: " << waiting_for << " within " << seconds << " s; its last output:\n"
                << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  kill(s.pid, SIGKILL);
}

void finish(Session& s, bool stopped) {
  while (reading(s)) pump(s, 1000);
  if (s.in >= 0) close_fd(s.in);
  int raw = 0;
  waitpid(s.pid, &raw, 0);
  s.run.status = stopped ? 124 : WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// The rule that answers the line the program waits on (the last line of
// its output, after `from`), or -1.
int answering_rule(const std::vector<Rule>& rules, const std::vector<int>& answered, const std::string& out,
                   std::size_t from) {
  const std::size_t end = out.find_last_not_of('\n');
  if (end == std::string::npos || end < from) return -1;
  const std::size_t line = out.rfind('\n', end);
  const std::size_t waiting = line == std::string::npos ? 0 : line + 1;
  const std::string_view rest = std::string_view(out).substr(from, end + 1 - from);
  for (std::size_t k = 0; k < rules.size(); ++k) {
    if (rules[k].times >= 0 && answered[k] >= rules[k].times) continue;
    const std::size_t at = rest.rfind(rules[k].prompt);
    if (at != std::string::npos && from + at + rules[k].prompt.size() > waiting) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace

ProgramRun run_orvalo(const TempDir& dir, const std::string& input, int timeout_seconds, const std::string& display) {
  Session s;
  s.pending = input;
  s.close_input = true;
  start(s, dir, display);
  if (input.empty()) close_fd(s.in);
  const auto deadline = Clock::now() + std::chrono::seconds(timeout_seconds);
  bool stopped = false;
  while (reading(s) && !stopped) {
    pump(s, 100);
    stopped = Clock::now() > deadline;
  }
  if (stopped) stop(s, timeout_seconds, "no end");
  finish(s, stopped);
  return s.run;
}

DialogueRun run_dialogue(const TempDir& dir, const std::vector<Rule>& rules, const std::string& display,
                         int wait_seconds) {
  Session s;
  start(s, dir, display);
  DialogueRun run;
  run.answered.assign(rules.size(), 0);
  std::size_t from = 0;  // the output before it has been answered
  auto deadline = Clock::now() + std::chrono::seconds(wait_seconds);
  bool stopped = false;
  while (reading(s) && !stopped) {
    pump(s, 50);
    const int k = answering_rule(rules, run.answered, s.run.output, from);
    if (k >= 0) {
      while (pump(s, 0) > 0) {
      }
      from = s.run.output.size();
      s.pending += rules[static_cast<std::size_t>(k)].answer + "\n";
      ++run.answered[static_cast<std::size_t>(k)];
      deadline = Clock::now() + std::chrono::seconds(wait_seconds);
    }
    stopped = Clock::now() > deadline;
  }
  if (stopped) stop(s, wait_seconds, "no prompt to answer and no end");
  finish(s, stopped);
  static_cast<ProgramRun&>(run) = s.run;
  return run;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
