// Loops whose iterations are independent, spread over worker threads.
//
// The workers are started once, on the first loop that pays for them, and
// kept for the run. Each index runs exactly once, on whichever thread takes
// it first: a body that writes only what belongs to its own index (and keeps
// its scratch storage per thread) gives the same results on any number of
// threads, so the results never depend on the machine.
//
// A step that says, writes or waits for the return key has that held and
// given by the calling thread after the loop, in index order; a step that
// ends the run (a fatal stop, memory that runs out) ends only its thread's
// share: the loop finishes, and the calling thread gives the held output up
// to the lowest index that ended the run and ends it as that step would have
// on one thread.
//
// ORVALO_THREADS=n in the environment sets the number of threads, a whole
// number from 1 to 256 (1: every loop runs on the calling thread alone);
// without it the run takes as many as the processors it may run on. A
// worker that cannot be started leaves its share to those that did start.
#pragma once

#include <string>
#include <type_traits>

// The threads a loop may run on, the calling one included (at least 1).
int worker_count();

// The threads for ORVALO_THREADS = `value` (null when it is not set) where
// the process may run on `processors` processors: the value when it is a
// whole number from 1 to 256, else the processors (at most 256), and then
// `complaint` holds the line for standard error that says so (else it is
// empty).
int threads_for(const char* value, int processors, std::string& complaint);
// The processors this process may run on (its affinity mask), at least 1.
int processors();

// True on a thread that runs a step of a loop spread over the workers.
bool in_loop_step();
// Ends this thread's step of the loop, held for the calling thread to end
// the run with `status` (end_run in a step).
[[noreturn]] void stop_loop_step(int status);

// Runs body(ctx, index) for every index 0 .. n-1 and returns when all are
// done. `work` is a rough count of the elementary steps of the whole loop:
// a loop too small to pay for waking the workers runs on the calling
// thread alone, as does a loop started from inside a body.
void parallel_for(int n, double work, void (*body)(void* ctx, int index), void* ctx);

// This thread's own T, made on the thread's first call and kept for the
// run: the work storage of a kernel whose calls run side by side. It is
// default-initialised, so storage that is written before it is read takes
// memory only where the thread writes it.
template <class T>
T& per_thread() {
  thread_local T* own = nullptr;
  if (!own) own = new T;
  return *own;
}

// The same for any callable f(index).
template <class F>
void parallel_for(int n, double work, F&& f) {
  using Body = std::remove_reference_t<F>;
  parallel_for(n, work, [](void* ctx, int index) { (*static_cast<Body*>(ctx))(index); }, &f);
}
