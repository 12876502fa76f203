// The whole program as a user runs it, plotting off and every answer its
// default: start-up to the list prompt and a straight end; lists of small
// data sets (10 series of 50 to 100 rings over 100 years; the time of the
// 200-set list less that of the 20-set list, over 180, is the cost of one
// more data set); and one data set of 2999 series of 300 to 600 rings over
// 6000 years. The data sets are synthetic (bench/synthetic), written once
// into a temporary folder. Each list starts with a one-series data set that
// the engine refuses without a plot, after which plotting is turned off.
// Every run starts without the output files of the one before (rewriting
// them costs more on some file systems: ext4 starts writing a file emptied
// on opening when it is closed). The counter peak_MiB is the run's peak
// resident memory. ORVALO_PROGRAM names another build of the program to run
// instead, to compare builds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/synthetic/synthetic.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir = fs::temp_directory_path() / ("bench_program_" + std::to_string(::getpid()));
  Folder() {
    fs::create_directories(dir);
    write_synthetic(file("lead.rwl"), {1, 1, 100, 100, 100, 1});
    write_synthetic(file("large.rwl"), {2999, 2999, 300, 600, 6000, 1});
    std::string small;
    for (int k = 1; k <= 200; ++k) {
      const std::string name = "small" + std::to_string(k) + ".rwl";
      write_synthetic(file(name), {static_cast<std::uint64_t>(k), 10, 50, 100, 100, 1801});
      small += name + "\n";
      if (k == 20) list("small20.lst", "lead.rwl\n" + small);
    }
    list("small200.lst", "lead.rwl\n" + small);
    list("large.lst", "lead.rwl\nlarge.rwl\n");
    list("empty.lst", "");
  }
  ~Folder() { fs::remove_all(dir); }
  std::string file(const std::string& name) const { return (dir / name).string(); }
  // The program's output files (all of them .txt) of the last run.
  void remove_outputs() const {
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".txt") fs::remove(e.path());
  }
  void list(const std::string& name, const std::string& content) const { std::ofstream(file(name)) << content; }
};

const Folder& folder() {
  static const Folder f;
  return f;
}

const char* program() {
  const char* other = std::getenv("ORVALO_PROGRAM");
  return other ? other : ORVALO_PROGRAM;
}

// The answers: the list file, the defaults of data set 1 up to "Turn
// Plotting OFF?", its 2, and the return key at the end.
std::string answers(const std::string& list, bool empty) {
  return list + "\n" + (empty ? "" : std::string(600, '\n') + "2\n") + std::string(20, '\n');
}

// Runs the program in the folder with the answers on its standard input;
// false when it did not end normally.
bool run(const std::string& input, double& seconds, long& peak_kib) {
  const Folder& f = folder();
  f.remove_outputs();
  std::ofstream(f.file(".stdin")) << input;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(f.dir.c_str()) != 0) _exit(127);
    int in = open(".stdin", O_RDONLY), out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    unsetenv("DISPLAY");
    execl(program(), program(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peak_kib = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void whole_program(benchmark::State& state, const std::string& list, bool empty) {
  const std::string input = answers(list, empty);
  long peak = 0;
  for (auto _ : state) {
    double seconds = 0;
    long kib = 0;
    if (!run(input, seconds, kib)) {
      state.SkipWithError("the program did not end normally");
      return;
    }
    state.SetIterationTime(seconds);
    peak = std::max(peak, kib);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_StartUp(benchmark::State& state) { whole_program(state, "empty.lst", true); }
void BM_SmallSets(benchmark::State& state) {
  whole_program(state, "small" + std::to_string(state.range(0)) + ".lst", false);
}
void BM_LargeSet(benchmark::State& state) { whole_program(state, "large.lst", false); }

}  // namespace

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallSets)->Arg(20)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeSet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
