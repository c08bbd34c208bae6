// The launch of a document on POSIX: xdg-open, started without a shell and not waited for.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <string>

#include "Dokument.h"
#include "Hilfen_posix.h"

extern char** environ;

namespace zk {
namespace plattform {

intptr_t StarteDokument(void*, const Text&, const Text& parameter, const Text&, const Text&,
                        int) {
  // The log is offered to the desktop's opener, started on its own without a
  // shell and not waited for; the path goes as one argument.
  std::string pfad = Bytes(parameter);
  char programm[] = "xdg-open";
  char* argv[] = {programm, &pfad[0], nullptr};
  posix_spawn_file_actions_t aktionen;
  posix_spawnattr_t attribute;
  if (posix_spawn_file_actions_init(&aktionen) != 0) return 0;
  if (posix_spawnattr_init(&attribute) != 0) {
    posix_spawn_file_actions_destroy(&aktionen);
    return 0;
  }
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&aktionen, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);
  sigset_t standard;
  sigemptyset(&standard);
  sigaddset(&standard, SIGPIPE);
  sigaddset(&standard, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attribute, &standard);
  pid_t pid;
  int r = posix_spawnp(&pid, programm, &aktionen, &attribute, argv, environ);
  posix_spawn_file_actions_destroy(&aktionen);
  posix_spawnattr_destroy(&attribute);
  return r == 0 ? 42 : 2;
}

}  // namespace plattform
}  // namespace zk
