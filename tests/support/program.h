// Runs the real program in a temporary folder under a timeout and reads
// back what it wrote: either with all its answers piped on its standard
// input at once, or answering each prompt when it appears.
#pragma once

#include <string>
#include <thread>
#include <vector>

struct ProgramRun {
  int status = -1;      // exit status; 124 when the timeout ended it
  std::string output;   // everything written to standard output
  std::string errors;   // standard error
};

// A fresh temporary folder for one test, removed by the destructor, or at
// the exit of the process that made it (a death test's child).
struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Copies a file of tests/data into the folder.
  void copy_data(const std::string& name) const;
};

// Runs orvalo in `dir` with `input` on its standard input. `display` is the
// X display for plots ("" for none).
ProgramRun run_orvalo(const TempDir& dir, const std::string& input, int timeout_seconds = 60,
                      const std::string& display = "");

// One answer of a dialogue: when the line the program waits on holds
// `prompt` (a text of the program exactly as it writes it; a text of
// several lines must end on that line), `answer` and a line end are typed.
// The rule answers `times` times, then no more; -1 for as often as it is
// asked.
struct Rule {
  std::string prompt;
  std::string answer;
  int times = -1;
};

struct DialogueRun : ProgramRun {
  std::vector<int> answered;  // how often each rule answered
};

// Runs orvalo in `dir` answering its prompts by `rules`. When the last line
// of the output not yet answered holds the text of rules with answers left,
// the first of them answers; an answer is typed only once its prompt has
// appeared, and all output so far then counts as answered. The program
// must end by itself: a wait that no rule answers within `wait_seconds`
// fails the test with the last output shown, and ends the program (status
// 124).
//
//   DialogueRun r = run_dialogue(dir, {{"[2] = YES ==>", "2"}, LEAVE_PLOTS, DEFAULTS}, x.name());
DialogueRun run_dialogue(const TempDir& dir, const std::vector<Rule>& rules, const std::string& display = "",
                         int wait_seconds = 120);

// Every plot screen's options menu left with an empty answer.
inline const Rule LEAVE_PLOTS{"enter option number > ", ""};
// Every other question of the dialogue ("==> ") takes its default.
inline const Rule DEFAULTS{"==> ", ""};

// A named pipe made at `path` and a thread that writes `text` into it once a
// reader opens it. The destructor waits for the writer, first letting go a
// writer whose pipe no reader opened.
struct PipeFeed {
  std::string path;
  std::thread writer;
  PipeFeed(const std::string& path, const std::string& text);
  ~PipeFeed();
  PipeFeed(const PipeFeed&) = delete;
  PipeFeed& operator=(const PipeFeed&) = delete;
};

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);
