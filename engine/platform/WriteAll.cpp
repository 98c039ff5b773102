#include "engine/platform/WriteAll.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace engine {

bool WriteAll(int fd, std::string_view text, int& error) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace engine
