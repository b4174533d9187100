/*
 * Checks checkruninputs on tables from runtables. runtables fills in only the three paths, the
 * recycling lag with where it was read, and at most one empty field set and one empty deposit.
 */
#include <gtest/gtest.h>

#include "driver/inputs.h"
#include "driver/runchecks.h"
#include "support/problemlines.h"

namespace supplysim {
namespace {

inputtables runtables(double recyclelag, bool fieldset, bool deposit)
{
    inputtables tables;
    tables.interactionpath = "I.csv";
    tables.minepath = "M.csv";
    tables.fieldpath = "F.csv";
    tables.interaction.at(interactionline::recyclelag - 1) = recyclelag;
    // The lag's source is line interactionline::recyclelag, column 2, text "lag", which the
    // expected problem shows as I.csv:20:2.
    tables.interactionsources.at(interactionline::recyclelag - 1) = {interactionline::recyclelag, 2, "lag"};
    if (fieldset) {
        tables.fieldsets.emplace_back();
    }
    if (deposit) {
        tables.deposits.emplace_back();
    }
    return tables;
}

TEST(RunInputChecks, RefusesARunWithoutRecordsAndANegativeRecyclingLag)
{
    struct Case {
        double lag;
        bool fieldset;
        bool deposit;
        std::vector<std::string> problems;
    };
    const std::string norecord = "F.csv: no record in this table nor in M.csv; the run needs at least one";
    const std::string negativelag =
        "I.csv:20:2: value 'lag': the recycling lag may not be negative (0 switches recycling off)";
    // One record in either table is enough and a zero lag passes. When both faults are present,
    // the missing record is reported before the lag.
    const std::vector<Case> cases = {
        {3.0, true, true, {}},
        {0.0, false, true, {}},
        {0.5, true, false, {}},
        {3.0, false, false, {norecord}},
        {-1.0, true, false, {negativelag}},
        {-0.25, false, false, {norecord, negativelag}},
    };
    for (const Case& c : cases) {
        problemlist problems;
        checkruninputs(runtables(c.lag, c.fieldset, c.deposit), problems);
        EXPECT_EQ(testsupport::formatted(problems), c.problems) << c.lag << " " << c.fieldset << c.deposit;
    }
}

}  // namespace
}  // namespace supplysim
