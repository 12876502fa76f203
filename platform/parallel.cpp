#include "platform/parallel.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/files.h"

namespace {

// Below this many elementary steps per thread, waking a worker costs more
// than the share of the loop it would take.
constexpr double STEPS_PER_THREAD = 50000.0;
constexpr int MOST_THREADS = 256;
// Loops often follow each other closely: a thread that waits watches for a
// while before it sleeps, as waking a sleeping thread takes longer.
constexpr std::chrono::microseconds WATCH{100};
// The C library's allocator gives each thread an arena of its own, with
// 64 MB of address space reserved for each: the workers share the calling
// thread's, so that they need little more address space than one thread
// (where a process's address space is limited). Their storage is made once
// per thread (per_thread), so they seldom meet there.
constexpr int ARENAS = 1;

// One loop handed to the workers: they take indices from `next` until none
// is left below `stopped`, and the caller waits until every helper has
// finished its last.
struct Loop {
  void (*body)(void*, int) = nullptr;
  void* ctx = nullptr;
  int n = 0;
  std::atomic<int> next{0};
  std::atomic<int> stopped{INT_MAX};  // the lowest index whose step ended the run
  std::mutex m;                       // guards the two below
  int status = 0;                     // the exit status of that step
  std::list<std::pair<int, HeldOutput>> held;  // what the steps held, by index
};

// The workers and what they wait for. It is never destroyed: the workers
// wait on it until the process ends.
struct Pool {
  std::mutex m;
  std::condition_variable start, done;
  Loop* loop = nullptr;
  // Changed under the lock; read without it only while watching.
  std::atomic<long long> generation{0};  // loops handed out so far
  std::atomic<int> running{0};           // workers still working on the current loop
  int helpers = 0;                       // workers the current loop takes
  int joined = 0;                        // workers that took it
  int size = 0;                          // workers started
  bool refused = false;                  // the system refused to start one: none is tried again
};

Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

// Returns when ready() holds or the watch is over.
template <class Ready>
void watch(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + WATCH;
  while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

// The loop whose step this thread runs, the step's index and what it holds.
thread_local Loop* current = nullptr;
thread_local int step = 0;
thread_local HeldOutput stepoutput;
thread_local bool is_worker = false;

// The storage for it is taken before the lock: memory that runs out there
// ends the step as any other place in it would.
void keep_output(Loop& loop, int index) {
  std::list<std::pair<int, HeldOutput>> kept;
  kept.emplace_back(index, std::move(stepoutput));
  stepoutput.clear();
  std::lock_guard<std::mutex> lock(loop.m);
  loop.held.splice(loop.held.end(), kept);
}

void take_indices(Loop& loop) {
  current = &loop;
  hold_output(&stepoutput);
  for (int i = loop.next.fetch_add(1); i < std::min(loop.n, loop.stopped.load()); i = loop.next.fetch_add(1)) {
    step = i;
    loop.body(loop.ctx, i);
    if (!stepoutput.empty()) keep_output(loop, i);
  }
  hold_output(nullptr);
  current = nullptr;
}

// A worker done with the current loop.
void leave(Pool& p) {
  std::lock_guard<std::mutex> lock(p.m);
  if (--p.running == 0) p.done.notify_one();
}

void worker(Pool* pool) {
  is_worker = true;
  long long seen = 0;
  for (;;) {
    watch([&] { return pool->generation.load() != seen; });
    Loop* loop;
    {
      std::unique_lock<std::mutex> lock(pool->m);
      // A worker that comes late to a loop whose helpers are all taken waits
      // for the next one.
      pool->start.wait(lock, [&] { return pool->generation != seen && pool->joined < pool->helpers; });
      seen = pool->generation;
      loop = pool->loop;
      ++pool->joined;
      ++pool->running;
    }
    take_indices(*loop);
    leave(*pool);
  }
}

void* worker_thread(void* p) {
  worker(static_cast<Pool*>(p));
  return nullptr;
}

// Starts the workers the loop needs that are not running yet, as far as the
// system lets it (a thread needs address space for its stack); the number
// of helpers the loop then has.
int start_workers(Pool& p, int helpers) {
  if (p.size == 0 && !p.refused) mallopt(M_ARENA_MAX, ARENAS);
  while (p.size < helpers && !p.refused) {
    pthread_t t;
    p.refused = pthread_create(&t, nullptr, worker_thread, &p) != 0;
    if (!p.refused) {
      pthread_detach(t);
      ++p.size;
    }
  }
  return std::min(helpers, p.size);
}

// After every helper has left the loop: the calling thread gives what the
// steps held in index order, up to the step that ended the run, and ends it
// as that step would have.
void finish(Pool& p, Loop& loop) {
  watch([&] { return p.running.load() == 0; });
  {
    std::unique_lock<std::mutex> lock(p.m);
    p.done.wait(lock, [&] { return p.running == 0; });
    // let no late helper join the finished loop
    p.joined = p.helpers;
  }
  loop.held.sort([](const auto& a, const auto& b) { return a.first < b.first; });
  const int stopped = loop.stopped.load();
  for (const auto& [index, output] : loop.held)
    if (index <= stopped) give_output(output);
  if (stopped < loop.n) end_run(loop.status);
}

void run_here(int n, void (*body)(void* ctx, int index), void* ctx) {
  for (int i = 0; i < n; ++i) body(ctx, i);
}

}  // namespace

int threads_for(const char* value, int processors, std::string& complaint) {
  const int fallback = std::clamp(processors, 1, MOST_THREADS);
  complaint.clear();
  if (!value) return fallback;
  int v = 0;
  bool whole = *value != '\0';
  for (const char* c = value; *c && whole; ++c) {
    whole = *c >= '0' && *c <= '9';
    v = std::min(v * 10 + (*c - '0'), MOST_THREADS + 1);
  }
  if (whole && v >= 1 && v <= MOST_THREADS) return v;
  complaint = "ORVALO_THREADS=" + std::string(value) + " is not a whole number from 1 to 256: the run takes " +
              std::to_string(fallback) + (fallback == 1 ? " thread." : " threads.");
  return fallback;
}

int processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int worker_count() {
  static const int n = [] {
    std::string complaint;
    const int threads = threads_for(std::getenv("ORVALO_THREADS"), processors(), complaint);
    if (!complaint.empty()) std::fprintf(stderr, "%s\n", complaint.c_str());
    return threads;
  }();
  return n;
}

bool in_loop_step() { return current != nullptr; }

void stop_loop_step(int status) {
  Loop& loop = *current;
  current = nullptr;
  hold_output(nullptr);
  keep_output(loop, step);
  {
    std::lock_guard<std::mutex> lock(loop.m);
    if (step < loop.stopped.load()) {
      loop.stopped = step;
      loop.status = status;
    }
  }
  if (!is_worker) finish(pool(), loop);
  // A worker leaves the loop and waits, holding nothing, for the calling
  // thread to end the run.
  leave(pool());
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void parallel_for(int n, double work, void (*body)(void* ctx, int index), void* ctx) {
  const int by_work = static_cast<int>(std::min(work / STEPS_PER_THREAD, static_cast<double>(MOST_THREADS)));
  const int threads = std::min({worker_count(), n, std::max(1, by_work)});
  if (threads <= 1 || current) return run_here(n, body, ctx);
  Pool& p = pool();
  Loop loop;
  loop.body = body;
  loop.ctx = ctx;
  loop.n = n;
  int helpers;
  {
    std::lock_guard<std::mutex> lock(p.m);
    helpers = start_workers(p, threads - 1);
    if (helpers > 0) {
      p.loop = &loop;
      p.helpers = helpers;
      p.joined = 0;
      ++p.generation;
    }
  }
  if (helpers == 0) return run_here(n, body, ctx);
  p.start.notify_all();
  take_indices(loop);
  finish(p, loop);
}
