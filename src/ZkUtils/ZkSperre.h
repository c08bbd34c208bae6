// A lock and a condition for threads that hand work to each other often.
// On Windows the system's slim reader/writer lock and its condition
// variable: the 32-bit build's std::mutex and std::condition_variable come
// from the POSIX threads library of MinGW, whose waits and wake-ups are
// kernel events and semaphores, under Wine a round trip to its server each,
// while Wine keeps these in the process. Elsewhere the standard ones.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zk {

#ifdef _WIN32

class Sperre {
 public:
  Sperre() = default;
  Sperre(const Sperre&) = delete;
  Sperre& operator=(const Sperre&) = delete;
  void lock() { ::AcquireSRWLockExclusive(&FSperre); }
  bool try_lock() { return ::TryAcquireSRWLockExclusive(&FSperre) != 0; }
  void unlock() { ::ReleaseSRWLockExclusive(&FSperre); }

 private:
  friend class Bedingung;
  SRWLOCK FSperre = SRWLOCK_INIT;
};

// As std::condition_variable, with a Sperre.
class Bedingung {
 public:
  Bedingung() = default;
  Bedingung(const Bedingung&) = delete;
  Bedingung& operator=(const Bedingung&) = delete;
  void wait(std::unique_lock<Sperre>& l) { Warten(l, INFINITE); }
  template <class Bereit>
  void wait(std::unique_lock<Sperre>& l, Bereit bereit) {
    while (!bereit()) wait(l);
  }
  template <class R, class P>
  std::cv_status wait_for(std::unique_lock<Sperre>& l, const std::chrono::duration<R, P>& d) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    const DWORD warten = ms <= 0 ? 0 : ms >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(ms);
    return Warten(l, warten) ? std::cv_status::no_timeout : std::cv_status::timeout;
  }
  void notify_one() { ::WakeConditionVariable(&FBedingung); }
  void notify_all() { ::WakeAllConditionVariable(&FBedingung); }

 private:
  // False when the time ran out.
  bool Warten(std::unique_lock<Sperre>& l, DWORD ms) {
    return ::SleepConditionVariableSRW(&FBedingung, &l.mutex()->FSperre, ms, 0) != 0;
  }
  CONDITION_VARIABLE FBedingung = CONDITION_VARIABLE_INIT;
};

#else

using Sperre = std::mutex;
using Bedingung = std::condition_variable;

#endif

}  // namespace zk
