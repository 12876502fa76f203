// Loops whose iterations are independent, spread over worker threads.
//
// The workers are started once, on the first loop that pays for them, and
// kept for the run. Each index runs exactly once, on whichever thread takes
// it first: a body that writes only what belongs to its own index (and keeps
// its scratch storage per thread) gives the same results on any number of
// threads, so the results never depend on the machine.
//
// ORVALO_THREADS=n in the environment sets the number of threads (1: every
// loop runs on the calling thread alone); without it the run takes as many
// as the system reports processors.
#pragma once

#include <type_traits>

// The threads a loop may run on, the calling one included (at least 1).
int worker_count();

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
