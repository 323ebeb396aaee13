/*
 * Runs queued tasks on one worker thread; a single mutex guards the queue, the flags and the time
 * total that callers and worker share.
 */
#include "research/task_thread.h"

#include <time.h>

namespace velmo {

TaskThread::TaskThread() : thread_(&TaskThread::run, this) {}

TaskThread::~TaskThread() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void TaskThread::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskThread::drain() {
  std::unique_lock lock(mutex_);
  // The queue is already empty while the last task still runs, so busy_ must be checked too.
  idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

double TaskThread::busySeconds() {
  std::lock_guard lock(mutex_);
  return busySeconds_;
}

namespace {

// Counts the calling thread's processor time only, so a task's sleeping or blocking adds nothing.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

}  // namespace

void TaskThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return closing_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // closing, and nothing left
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    // Unlocked during the task, so others can post meanwhile, as can the task itself.
    lock.unlock();
    const double start = threadSeconds();
    task();
    const double took = threadSeconds() - start;
    lock.lock();
    busySeconds_ += took;
    busy_ = false;
    if (tasks_.empty()) idle_.notify_all();
  }
}

}  // namespace velmo
