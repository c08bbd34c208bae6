// The process on POSIX: descriptors and signals at the start, arguments, standard streams.
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "Hilfen_posix.h"
#include "Prozess.h"

namespace zk {
namespace plattform {

namespace {

std::vector<Text>& GespeicherteArgumente() {
  static std::vector<Text> argumente;
  return argumente;
}

}  // namespace

void ProzessStart(int argc, char** argv) {
  // A standard descriptor closed at the start is taken by /dev/null, opened
  // the wrong way round: no file the program opens later can take its place
  // (and receive the console's text), and every use of it still fails.
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
      ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
  auto& argumente = GespeicherteArgumente();
  argumente.clear();
  for (int i = 1; i < argc; ++i) argumente.push_back(AusBytesVerlustfrei(argv[i]));
  // Output to a closed pipe and a file-size limit become failures of the
  // write that meets them, instead of ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
#ifdef __GLIBC__
  // The check in pieces frees and takes again the same few buffers on every
  // thread, piece after piece: they stay with the process instead of going
  // back to the system each time (which costs a system call and fresh
  // pages), and the threads share two heaps, so that what one frees another
  // takes, instead of each keeping its own (the list form, whose threads
  // each check small files, gives them their own: HeapsJeFaden).
  ::mallopt(M_TRIM_THRESHOLD, 32 << 20);
  ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
  ::mallopt(M_ARENA_MAX, 2);
#endif
}

void HeapsJeFaden(unsigned faeden) {
#ifdef __GLIBC__
  // glibc fixes how many heaps there are when a thread first takes one.
  ::mallopt(M_ARENA_MAX, static_cast<int>(faeden) + 2);
#else
  (void)faeden;
#endif
}

Text Programmpfad() {
  char puffer[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", puffer, PATH_MAX);
  if (n <= 0) return u"paarzeichen";
  return AusBytesVerlustfrei(std::string(puffer, static_cast<size_t>(n)));
}

std::vector<Text> Argumente() { return GespeicherteArgumente(); }

uint32_t FehlermodusAus() { return 0; }
void FehlermodusSetzen(uint32_t) {}

void MeldeFehler(const Text& text) {
  std::string s = NachUtf8(text) + "\n";
  ssize_t r = ::write(2, s.data(), s.size());
  (void)r;
}

void Standardausgabe(const char* p, size_t n) {
  const int code = SchreibeAlles(1, p, n);
  if (code == 0) return;
  if (code == EPIPE) {
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t menge;
    sigemptyset(&menge);
    sigaddset(&menge, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &menge, nullptr);
    ::raise(SIGPIPE);
    ::_exit(128 + SIGPIPE);
  }
  throw EInOutError(code);
}

void Standardfehler(const std::string& text) {
  const int code = SchreibeAlles(2, text.data(), text.size());
  (void)code;
}

}  // namespace plattform
}  // namespace zk
