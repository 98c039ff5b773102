// WriteAll: writes all of a text to a file descriptor, going on after short writes and
// interruptions. False with the error number in `error` when the system refuses.
#pragma once

#include <string_view>

namespace engine {

bool WriteAll(int fd, std::string_view text, int& error);

}  // namespace engine
