// Runs the real program in a temporary folder with answers piped on its
// standard input, under a timeout, and reads back what it wrote.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;      // exit status; 124 when the timeout ended it
  std::string output;   // everything written to standard output
  std::string errors;   // standard error
};

// A fresh temporary folder for one test, removed by the destructor.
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

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);
