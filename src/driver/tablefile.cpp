#include "driver/tablefile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/readatmost.h"

namespace supplysim {

std::string inputpath(const std::string& basedir, const std::string& stem)
{
    return basedir + "/" + "Inputs/" + stem + ".csv";
}

std::vector<std::string> splittextlines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        std::size_t length = end - start;
        if (length > 0 && content[end - 1] == '\r') {
            --length;
        }
        lines.push_back(content.substr(start, length));
        start = end + 1;
    }
    return lines;
}

namespace {

// What kind of file a mode names, for a refusal; nullptr for a regular file or a directory.
const char* nonregularkind(mode_t mode)
{
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISREG(mode) || S_ISDIR(mode)) {
        return nullptr;
    }
    return "not a regular file";
}

std::string nonregularreason(const char* kind)
{
    return std::string("the table is ") + kind + ", not a regular file; it is not read";
}

// `bytes` is the size the file has, or, when `atleast`, how much of it was read before it passed
// the limit.
std::string sizereason(unsigned long long bytes, bool atleast)
{
    return std::string("the table holds ") + (atleast ? "more than " : "") + std::to_string(bytes) +
           " bytes; a table may hold at most " + std::to_string(maxtablebytes) + " (" +
           std::to_string(maxtablebytes / (1024 * 1024)) + " MiB)";
}

// Why a table that is there could not be opened or read: the system's reason for `error`.
std::string unreadablereason(const char* step, int error)
{
    return std::string("the table cannot be ") + step + " (" + std::generic_category().message(error) +
           "); it is not read";
}

// A table that could not be looked at or opened for `error`: refused, unless the error says it is
// not there (no such entry, or a part of the path that is not a folder), which is no refusal.
tablerefusal openrefusal(int error)
{
    if (error == ENOENT || error == ENOTDIR) {
        return {};
    }
    return {.reason = unreadablereason("opened", error)};
}

// Closes a descriptor when it goes out of scope.
struct descriptor {
    int fd = -1;
    ~descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

tablerefusal lineendrefusal(const std::string& content)
{
    const std::size_t size = content.size();
    std::size_t at = content.find('\r');
    while (at != std::string::npos && (at + 1 == size || content[at + 1] == '\n')) {
        at = content.find('\r', at + 1);
    }
    if (at == std::string::npos) {
        return {};
    }
    // The line and the cell of the carriage return, as the lines and cells of the text are read.
    const std::size_t linestart = at == 0 ? 0 : content.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    std::size_t lineend = std::min(content.find('\n', at), size);
    if (lineend < size && content[lineend - 1] == '\r') {
        --lineend;
    }
    const std::string_view line = std::string_view(content).substr(linestart, lineend - linestart);
    const std::size_t offset = at - linestart;
    const std::size_t comma = line.rfind(',', offset);
    const std::size_t cellstart = comma == std::string_view::npos ? 0 : comma + 1;
    const std::size_t cellend = std::min(line.find(',', offset), line.size());
    tablerefusal refusal;
    refusal.line = 1 + static_cast<std::size_t>(
                           std::count(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(linestart), '\n'));
    refusal.column = 1 + static_cast<std::size_t>(
                             std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(cellstart), ','));
    refusal.value = std::string(line.substr(cellstart, cellend - cellstart));
    const std::size_t afterreturns = content.find_first_not_of('\r', at);
    const std::string save = "; save the table with line feeds (or carriage return and line feed) as line ends";
    if (afterreturns == std::string::npos || content[afterreturns] == '\n') {
        refusal.reason =
            "the line ends in more than one carriage return, and its last cell would hold the extra "
            "ones: its line ends were likely converted to Windows ones twice" +
            save;
    } else {
        refusal.reason =
            "the line holds a carriage return without a line feed after it, and the text after it "
            "would read as part of this line: the table likely has old Mac line ends (carriage "
            "returns alone)" +
            save;
    }
    return refusal;
}

tablerefusal cellcountrefusal(const std::string& content)
{
    std::size_t cells = 1;
    std::size_t line = 1;
    for (const char c : content) {
        if (c == ',' || c == '\n') {
            ++cells;
            if (cells > maxtablecells) {
                return {.line = line,
                        .reason = "the table passes " + std::to_string(maxtablecells) +
                                  " cells at this line (a cell for every comma and every line); a table may "
                                  "hold at most that many"};
            }
            if (c == '\n') {
                ++line;
            }
        }
    }
    return {};
}

namespace {

// Whether the file at `path`, or the one open as `fd` (when not -1), is to be read: false for a
// table that is not there or is a folder (no refusal) and for one refused for what it is (in
// `refusal`).
bool readablekind(const std::string& path, int fd, tablerefusal& refusal)
{
    struct stat info {};
    if ((fd < 0 ? ::stat(path.c_str(), &info) : ::fstat(fd, &info)) != 0) {
        // A table that is not there reads as empty; one that cannot be looked at (a link loop, a
        // folder on the way that may not be searched) is refused. An open file that cannot be
        // looked at again reads as empty.
        if (fd < 0) {
            refusal = openrefusal(errno);
        }
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        return false;
    }
    if (const char* kind = nonregularkind(info.st_mode)) {
        refusal.reason = nonregularreason(kind);
        return false;
    }
    if (fd < 0 && static_cast<unsigned long long>(info.st_size) > maxtablebytes) {
        refusal.reason = sizereason(static_cast<unsigned long long>(info.st_size), false);
        return false;
    }
    return true;
}

// The whole text of an open file of at most maxtablebytes; false, with the refusal, when a read
// fails or the file holds more. At most one byte past the limit is read: a file that grew past
// it is refused all the same.
bool readcontent(int fd, std::string& content, tablerefusal& refusal)
{
    if (!readatmost(fd, maxtablebytes, content)) {
        refusal.reason = unreadablereason("read", errno);
        return false;
    }
    if (content.size() > maxtablebytes) {
        refusal.reason = sizereason(maxtablebytes, true);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> readtextlines(const std::string& path, bool& opened, tablerefusal& refusal)
{
    opened = false;
    refusal = {};
    // The kind of file is looked at before it is opened: opening a FIFO for reading would wait
    // for a writer.
    if (!readablekind(path, -1, refusal)) {
        return {};
    }
    // Opened without waiting, and looked at again, in case the path changed in between.
    descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        refusal = openrefusal(errno);
        return {};
    }
    if (!readablekind(path, file.fd, refusal)) {
        return {};
    }
    // Part of a table is not the table: a table refused here is not taken at all.
    std::string content;
    if (!readcontent(file.fd, content, refusal)) {
        return {};
    }
    refusal = lineendrefusal(content);
    if (!refusal.refused()) {
        refusal = cellcountrefusal(content);
    }
    if (refusal.refused()) {
        return {};
    }
    opened = true;
    return splittextlines(content);
}

}  // namespace supplysim
