#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include <unistd.h>

#include "driver/readatmost.h"

namespace supplysim {
namespace {

// A pipe holding `text`, its writing end closed: a read meets the end after it.
int pipeholding(const std::string& text)
{
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    EXPECT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    return ends[0];
}

TEST(Readatmost, AppendsToTheEndOrPastTheBound)
{
    // To the end: what the text held before stays in front.
    int fd = pipeholding("abc");
    std::string text = "x";
    EXPECT_TRUE(readatmost(fd, 100, text));
    EXPECT_EQ(text, "xabc");
    ::close(fd);

    // Past the bound the reading stops, with what the read that passed it brought.
    fd = pipeholding(std::string(65536, 'a'));
    text.clear();
    EXPECT_TRUE(readatmost(fd, 10, text));
    EXPECT_GT(text.size(), 10u);
    EXPECT_LE(text.size(), 65536u);
    ::close(fd);
}

TEST(Readatmost, AFailedReadSetsErrno)
{
    std::string text;
    errno = 0;
    EXPECT_FALSE(readatmost(-1, 10, text));
    EXPECT_EQ(errno, EBADF);
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace supplysim
