/*
 * Reads a descriptor in 64 KiB chunks until end of file or past the bound, retrying reads that a
 * signal interrupts.
 */
#include "driver/readatmost.h"

#include <cerrno>

#include <unistd.h>

namespace supplysim {

bool readatmost(int fd, std::size_t most, std::string& text)
{
    char buffer[65536];
    // Text already over most on entry reads nothing more.
    while (text.size() <= most) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

}  // namespace supplysim
