// The beep on POSIX: the bell character to the controlling terminal.
#include <fcntl.h>
#include <unistd.h>

#include "Signalton.h"

namespace zk {
namespace plattform {

void Signalton() {
  int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  ssize_t r = ::write(fd, "\a", 1);
  (void)r;
  ::close(fd);
}

void SignaltonVorbereiten() {}

}  // namespace plattform
}  // namespace zk
