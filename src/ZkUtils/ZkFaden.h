// A thread of the check in pieces, with a small stack: the check's threads
// keep their buffers on the heap, and under a limit of the address space
// (ulimit -v) the default stack of 8 MiB each would take what the check
// needs. On Windows one of the system's own (CreateThread): the 32-bit
// build's std::thread goes through MinGW's POSIX threads library, which
// under Wine makes a thread take about twice as long to start (some 4 ms
// against 2, for each of up to 16). Elsewhere a POSIX thread.
#pragma once

#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

// clang tells its sanitizers by __has_feature, gcc by macros of their own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PZ_SANITIZER_CLANG 1
#endif
#endif
#ifndef PZ_SANITIZER_CLANG
#define PZ_SANITIZER_CLANG 0
#endif

namespace zk {

#ifdef _WIN32

class Faden {
 public:
  // Starts f on a thread of its own; std::system_error when the system
  // gives none.
  template <class F>
  explicit Faden(F f) {
    std::unique_ptr<std::function<void()>> arbeit(new std::function<void()>(std::move(f)));
    FGriff = ::CreateThread(nullptr, kStapel, &Start, arbeit.get(),
                            STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!FGriff)
      throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                              "CreateThread");
    arbeit.release();  // the thread owns it now
  }
  Faden(Faden&& f) noexcept : FGriff(std::exchange(f.FGriff, nullptr)) {}
  Faden& operator=(Faden&&) = delete;
  Faden(const Faden&) = delete;
  // As std::thread: a thread still running and not joined ends the program.
  ~Faden() {
    if (FGriff) std::terminate();
  }
  void join() {
    ::WaitForSingleObject(FGriff, INFINITE);
    ::CloseHandle(FGriff);
    FGriff = nullptr;
  }

 private:
  // The stack reserved: the check's threads keep their buffers on the heap.
  static constexpr SIZE_T kStapel = 256u << 10;
  static DWORD WINAPI Start(LPVOID p) noexcept {
    std::unique_ptr<std::function<void()>> arbeit(static_cast<std::function<void()>*>(p));
    (*arbeit)();
    return 0;
  }
  HANDLE FGriff;
};

#else

class Faden {
 public:
  // Starts f on a thread of its own; std::system_error when the system
  // gives none.
  template <class F>
  explicit Faden(F f) {
    std::unique_ptr<std::function<void()>> arbeit(new std::function<void()>(std::move(f)));
    pthread_attr_t art;
    int r = ::pthread_attr_init(&art);
    if (r == 0) {
      ::pthread_attr_setstacksize(&art, kStapel);
      r = ::pthread_create(&FFaden, &art, &Start, arbeit.get());
      ::pthread_attr_destroy(&art);
    }
    if (r != 0) throw std::system_error(r, std::generic_category(), "pthread_create");
    FLaeuft = true;
    arbeit.release();  // the thread owns it now
  }
  Faden(Faden&& f) noexcept : FFaden(f.FFaden), FLaeuft(std::exchange(f.FLaeuft, false)) {}
  Faden& operator=(Faden&&) = delete;
  Faden(const Faden&) = delete;
  // As std::thread: a thread still running and not joined ends the program.
  ~Faden() {
    if (FLaeuft) std::terminate();
  }
  void join() {
    ::pthread_join(FFaden, nullptr);
    FLaeuft = false;
  }

 private:
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || PZ_SANITIZER_CLANG
  static constexpr size_t kStapel = 8u << 20;  // the sanitizers' frames are larger
#else
  static constexpr size_t kStapel = 512u << 10;
#endif
  static void* Start(void* p) noexcept {
    std::unique_ptr<std::function<void()>> arbeit(static_cast<std::function<void()>*>(p));
    (*arbeit)();
    return nullptr;
  }
  pthread_t FFaden;
  bool FLaeuft = false;
};

#endif

}  // namespace zk
