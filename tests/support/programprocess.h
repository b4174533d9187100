// The fixture of the tests that run the program's entry (runmain) in the test process: before
// the suite runs, the process is set up as main sets up the program's (driver/startup.h), so
// that the run meets the signals, the allocator and the limits the program meets. Every suite
// that asks sets it up again, which changes nothing.
#pragma once

#include <gtest/gtest.h>

#include "driver/startup.h"

namespace supplysim::testsupport {

template <class Base = ::testing::Test>
class programprocess : public Base {
public:
    static void SetUpTestSuite() { ASSERT_EQ(processsetup(), ""); }
};

}  // namespace supplysim::testsupport
