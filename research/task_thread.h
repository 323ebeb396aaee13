#pragma once
// A thread of its own that runs the tasks handed to it one after another,
// in the order they were handed over.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velmo {

class TaskThread {
 public:
  TaskThread();
  // Runs what was handed over, then ends the thread.
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  void post(std::function<void()> task);
  // Returns when every task handed over has run.
  void drain();
  // The processor time the tasks took so far, in seconds.
  double busySeconds();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool closing_ = false;
  double busySeconds_ = 0;
  std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace velmo
