#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Below this many elementary steps per thread, waking a worker costs more
// than the share of the loop it would take.
constexpr double STEPS_PER_THREAD = 50000.0;
constexpr int MOST_THREADS = 256;
// Loops often follow each other closely: a thread that waits watches for a
// while before it sleeps, as waking a sleeping thread takes longer.
constexpr std::chrono::microseconds WATCH{100};

int threads_wanted() {
  int n = static_cast<int>(std::thread::hardware_concurrency());
  if (const char* s = std::getenv("ORVALO_THREADS")) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end != s && *end == '\0' && v >= 1) n = static_cast<int>(std::min<long>(v, MOST_THREADS));
  }
  return std::clamp(n, 1, MOST_THREADS);
}

// One loop handed to the workers: they take indices from `next` until none
// is left, and the caller waits until every helper has finished its last.
struct Loop {
  void (*body)(void*, int) = nullptr;
  void* ctx = nullptr;
  int n = 0;
  std::atomic<int> next{0};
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
};

// Returns when ready() holds or the watch is over.
template <class Ready>
void watch(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + WATCH;
  while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

thread_local bool inside_body = false;

void take_indices(Loop& loop) {
  inside_body = true;
  for (int i = loop.next.fetch_add(1); i < loop.n; i = loop.next.fetch_add(1)) loop.body(loop.ctx, i);
  inside_body = false;
}

void worker(Pool* pool) {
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
    std::lock_guard<std::mutex> lock(pool->m);
    if (--pool->running == 0) pool->done.notify_one();
  }
}

Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

// Starts the workers the loop needs that are not running yet.
void start_workers(Pool& p, int helpers) {
  for (; p.size < helpers; ++p.size) std::thread(worker, &p).detach();
}

}  // namespace

int worker_count() {
  static const int n = threads_wanted();
  return n;
}

void parallel_for(int n, double work, void (*body)(void* ctx, int index), void* ctx) {
  const int by_work = static_cast<int>(std::min(work / STEPS_PER_THREAD, static_cast<double>(MOST_THREADS)));
  const int threads = std::min({worker_count(), n, std::max(1, by_work)});
  if (threads <= 1 || inside_body) {
    for (int i = 0; i < n; ++i) body(ctx, i);
    return;
  }
  Pool& p = pool();
  Loop loop;
  loop.body = body;
  loop.ctx = ctx;
  loop.n = n;
  {
    std::lock_guard<std::mutex> lock(p.m);
    start_workers(p, threads - 1);
    p.loop = &loop;
    p.helpers = threads - 1;
    p.joined = 0;
    ++p.generation;
  }
  p.start.notify_all();
  take_indices(loop);
  // Every index is taken: wait until the helpers that joined have finished
  // theirs, and let no late one join the finished loop.
  watch([&] { return p.running.load() == 0; });
  std::unique_lock<std::mutex> lock(p.m);
  p.done.wait(lock, [&] { return p.running == 0; });
  p.joined = p.helpers;
}
