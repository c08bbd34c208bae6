// What the POSIX files of the platform share: names as bytes, error texts, writes, environment.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "../ZkUtils/ZkFehler.h"
#include "../ZkUtils/ZkText.h"

namespace zk {
namespace plattform {

inline std::string Bytes(const Text& name) { return NachBytesVerlustfrei(name); }

inline Text Systemmeldung(int code) { return EInOutError(code).Nachricht(); }

// Writes all n bytes; 0, or the error code of the write that failed.
inline int SchreibeAlles(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return k < 0 ? errno : ENOSPC;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return 0;
}

// An environment variable; empty when unset.
inline std::string Umgebung(const char* name) {
  const char* wert = ::getenv(name);
  return wert ? wert : "";
}

// Without the slashes at the end ("/" gives "").
inline std::string OhneSchlussstriche(std::string pfad) {
  while (!pfad.empty() && pfad.back() == '/') pfad.pop_back();
  return pfad;
}

}  // namespace plattform
}  // namespace zk
