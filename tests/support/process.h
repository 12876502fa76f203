// Starting the helper programs of the tests (the program under test, the
// virtual display, the window watcher) as child processes that never
// outlive the test.
#pragma once

#include <sched.h>
#include <sys/types.h>

#include <string>
#include <vector>

struct ChildStreams {
  int in = -1, out = -1, err = -1;  // what becomes 0, 1 and 2; -1 for /dev/null
  int keep = -1;                    // one more descriptor the child keeps open
};

// Runs `argv` (looked up on PATH) in a new process with the given standard
// streams, in the folder `cwd` ("" for this one), with the environment
// `env` ("NAME=value" entries; this process's environment when empty).
// The child is ended when the test process ends. -1 when it cannot start.
pid_t spawn(const std::vector<std::string>& argv, const ChildStreams& streams, const std::string& cwd = "",
            const std::vector<std::string>& env = {});

// A pipe whose two ends are closed in every child that does not take them.
bool make_pipe(int fds[2]);

// While it lives this thread, and every child it starts meanwhile, may run
// only on the first of the processors it could run on (as under taskset).
struct OneProcessor {
  cpu_set_t all;
  bool set = false;  // false when the system refused the change
  OneProcessor();
  ~OneProcessor();
  OneProcessor(const OneProcessor&) = delete;
  OneProcessor& operator=(const OneProcessor&) = delete;
};
