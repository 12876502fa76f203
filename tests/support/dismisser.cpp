#include "tests/support/dismisser.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tests/support/process.h"

namespace {

using std::chrono::milliseconds;

std::string output_of(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

void press_all(Dismisser& d) {
  const std::string env = "DISPLAY=" + d.display + " ";
  std::istringstream ids(output_of(env + "xdotool search --onlyvisible --name PLplot 2>/dev/null"));
  for (std::string id; ids >> id;) {
    if (!d.snapshot.empty()) {
      std::this_thread::sleep_for(milliseconds(700));  // let the plot finish drawing
      std::system((env + "xwd -silent -id " + id + " -out '" + d.snapshot + "' 2>/dev/null").c_str());
      d.snapshot.clear();
    }
    std::system((env + "xdotool mousemove --window " + id + " 40 40 sleep 0.05 key Return 2>/dev/null").c_str());
  }
}

// Starts xev on the root window; its output comes through the returned fd.
pid_t start_xev(const std::string& display, int& fd) {
  int fds[2];
  if (!make_pipe(fds)) return -1;
  pid_t pid = spawn({"xev", "-display", display, "-root", "-event", "substructure", "-event", "property"},
                    {.out = fds[1]});
  close(fds[1]);
  fd = fds[0];
  return pid;
}

// Reads xev's report: a property change on the root answers our probe (xev
// is listening), CreateNotify gives a window's size, MapNotify its opening.
void read_events(Dismisser& d) {
  std::FILE* in = fdopen(d.watchfd, "r");
  char buf[512];
  bool creating = false;
  while (in && std::fgets(buf, sizeof buf, in)) {
    std::string line = buf;
    if (line.rfind("PropertyNotify", 0) == 0) ++d.probes;
    if (line.rfind("CreateNotify", 0) == 0) creating = true;
    int w, h;
    std::size_t at = line.find("width ");
    if (creating && at != std::string::npos && std::sscanf(line.c_str() + at, "width %d, height %d", &w, &h) == 2) {
      std::lock_guard<std::mutex> g(d.lock);
      d.created.push_back(std::to_string(w) + "x" + std::to_string(h));
      creating = false;
    }
    if (line.rfind("MapNotify", 0) == 0) {
      std::lock_guard<std::mutex> g(d.lock);
      ++d.mapped;
    }
  }
  if (in) std::fclose(in);
}

unsigned be32(const std::string& s, std::size_t at) {
  unsigned v = 0;
  for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(s[at + k]);
  return v;
}

}  // namespace

Dismisser::Dismisser(std::string display_, std::string snapshot_)
    : display(std::move(display_)), snapshot(std::move(snapshot_)) {
  watcher = start_xev(display, watchfd);
  if (watcher > 0) {
    reader = std::thread([this] { read_events(*this); });
    probe();  // from now on no window is missed
  }
  presser = std::thread([this] {
    while (running) {
      press_all(*this);
      std::this_thread::sleep_for(milliseconds(100));
    }
  });
}

Dismisser::~Dismisser() { stop(); }

// Changes a property of the root window until xev reports it. The server
// sends events in order, so every event before the change has been read.
void Dismisser::probe() {
  const std::string set = "xprop -display " + display + " -root -f ORVALO_PROBE 8s -set ORVALO_PROBE 1";
  const int before = probes;
  for (int k = 0; k < 100 && probes == before; ++k) {
    std::system(set.c_str());
    for (int w = 0; w < 10 && probes == before; ++w) std::this_thread::sleep_for(milliseconds(10));
  }
}

void Dismisser::stop() {
  running = false;
  if (presser.joinable()) presser.join();
  if (watcher > 0) {
    probe();  // every window opened so far has been reported
    kill(watcher, SIGTERM);
    waitpid(watcher, nullptr, 0);
    watcher = -1;
  }
  if (reader.joinable()) reader.join();
}

int Dismisser::windows() {
  std::lock_guard<std::mutex> g(lock);
  return mapped;
}

std::vector<std::string> Dismisser::sizes() {
  std::lock_guard<std::mutex> g(lock);
  return created;
}

int xwd_colours(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (s.size() < 100) return 0;
  // header fields (32-bit, big-endian): 0 header size, 4 width, 5 height,
  // 11 bits per pixel, 12 bytes per line, 19 colour entries
  unsigned header = be32(s, 0), width = be32(s, 16), height = be32(s, 20);
  unsigned bpp = be32(s, 44), line = be32(s, 48), ncolours = be32(s, 76);
  if (bpp != 32) return 0;
  std::size_t data = header + 12ull * ncolours;
  if (s.size() < data + static_cast<std::size_t>(line) * height) return 0;
  std::set<unsigned> values;
  for (unsigned r = 0; r < height; ++r)
    for (unsigned c = 0; c < width; ++c) values.insert(be32(s, data + static_cast<std::size_t>(r) * line + 4 * c));
  return static_cast<int>(values.size());
}
