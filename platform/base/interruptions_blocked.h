// Interruptions (SIGINT, SIGTERM) blocked on this thread while the object lives: the threads it
// starts meanwhile begin with them blocked, so that the thread that prints handles them (and
// removes its half-written files) and no helper is stopped in the middle of its work.
#pragma once

#include <pthread.h>
#include <signal.h>

namespace qv {

class InterruptionsBlocked {
 public:
  InterruptionsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~InterruptionsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  InterruptionsBlocked(const InterruptionsBlocked&) = delete;
  InterruptionsBlocked& operator=(const InterruptionsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace qv
