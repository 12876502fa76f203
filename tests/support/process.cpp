#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

std::vector<char*> pointers(const std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (const std::string& t : texts) p.push_back(const_cast<char*>(t.c_str()));
  p.push_back(nullptr);
  return p;
}

// The program's path as execve wants it: a name without "/" is looked up
// on PATH here, before the fork (the child may only call what is safe
// after a fork in a process with threads).
std::string located(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string file = dirs.substr(at, end - at) + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return file;
    at = end + 1;
  }
  return name;
}

}  // namespace

bool make_pipe(int fds[2]) { return pipe2(fds, O_CLOEXEC) == 0; }

pid_t spawn(const std::vector<std::string>& argv, const ChildStreams& streams, const std::string& cwd,
            const std::vector<std::string>& env) {
  const std::string file = located(argv.at(0));
  std::vector<char*> args = pointers(argv), vars = pointers(env);
  char** envp = env.empty() ? environ : vars.data();
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const int fds[3] = {streams.in, streams.out, streams.err};
  pid_t pid = fork();
  if (pid != 0) {
    close(null);
    return pid;
  }
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a test that ends early
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &dfl, nullptr);  // the tests ignore it; the child must not
  for (int k = 0; k < 3; ++k) dup2(fds[k] >= 0 ? fds[k] : null, k);
  if (streams.keep >= 0) fcntl(streams.keep, F_SETFD, 0);
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
  execve(file.c_str(), args.data(), envp);
  _exit(127);
}

OneProcessor::OneProcessor() {
  CPU_ZERO(&all);
  if (sched_getaffinity(0, sizeof all, &all) != 0) return;
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  set = sched_setaffinity(0, sizeof one, &one) == 0;
}

OneProcessor::~OneProcessor() {
  if (set) sched_setaffinity(0, sizeof all, &all);
}
