// When a shell wakes its loop for the frame's timers, and when it passes
// repaints on: both decided on the frame's clock, in virtual time.

#include "app/RepaintPacer.h"
#include "app/WakeSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

namespace {

using namespace std::chrono_literals;
using Action = app::WakeSchedule::Action;

// --- Wake schedule -------------------------------------------------------------

TEST(WakeSchedule, SetForTheStartOfTheDueMillisecondToTheMicrosecond)
{
    app::WakeSchedule schedule;
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 0), Action::Keep) << "nothing set, nothing to stop";

    EXPECT_EQ(schedule.afterEvent(200, 100'300), Action::Set);
    EXPECT_EQ(schedule.delay(), 99'700us);
    EXPECT_FALSE(schedule.repeatsEveryMs());

    // However late in its millisecond an event ends, the due moment stays.
    EXPECT_EQ(schedule.afterEvent(200, 150'900), Action::Set);
    EXPECT_EQ(schedule.delay(), 49'100us);

    // A tick already due rings at once.
    EXPECT_EQ(schedule.afterEvent(200, 200'400), Action::Set);
    EXPECT_EQ(schedule.delay(), 0us);

    EXPECT_EQ(schedule.afterEvent(std::nullopt, 200'500), Action::Cancel);
    EXPECT_EQ(schedule.delay(), std::nullopt);
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 200'600), Action::Keep);
}

TEST(WakeSchedule, ASingleRingIsSpentAndARunWaitsForItsEnd)
{
    app::WakeSchedule schedule;
    ASSERT_EQ(schedule.afterEvent(100, 0), Action::Set);
    schedule.runStarts(100'050);
    EXPECT_EQ(schedule.delay(), std::nullopt) << "spent";
    EXPECT_TRUE(schedule.inRun());
    EXPECT_EQ(schedule.afterEvent(200, 100'080), Action::Keep) << "an event inside the run";
    schedule.runEnds();
    EXPECT_EQ(schedule.afterEvent(200, 100'120), Action::Set);
    EXPECT_EQ(schedule.delay(), 99'880us);

    schedule.runStarts(200'010);
    schedule.runEnds();
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 200'030), Action::Keep) << "a spent alarm needs no stopping";
}

// Setting a timer costs the system more than a tick: while ticks fall due
// at every next millisecond, the alarm repeats instead of being set again.
TEST(WakeSchedule, RepeatsEveryMillisecondWhileTicksFallDueEveryMillisecond)
{
    app::WakeSchedule schedule;
    ASSERT_EQ(schedule.afterEvent(11, 10'200), Action::Set);
    EXPECT_EQ(schedule.delay(), 800us);
    EXPECT_TRUE(schedule.repeatsEveryMs());
    EXPECT_EQ(schedule.afterEvent(11, 10'700), Action::Keep) << "an event before the first ring";

    // A run early in its millisecond, one that ends in the next millisecond
    // (the alarm has rung for it already), one a whole millisecond late:
    // the repeating alarm serves them all, nothing needs setting.
    for (const std::int64_t ringUs : {11'050, 12'900, 14'020}) {
        SCOPED_TRACE(ringUs);
        schedule.runStarts(ringUs);
        schedule.runEnds();
        EXPECT_EQ(schedule.afterEvent(ringUs / 1000 + 1, ringUs + 300), Action::Keep);
        EXPECT_TRUE(schedule.repeatsEveryMs());
    }

    // The 1 ms timer stops; a 100 ms one is left.
    schedule.runStarts(15'010);
    schedule.runEnds();
    EXPECT_EQ(schedule.afterEvent(110, 15'300), Action::Set);
    EXPECT_EQ(schedule.delay(), 94'700us);
    EXPECT_FALSE(schedule.repeatsEveryMs());

    ASSERT_EQ(schedule.afterEvent(16, 15'400), Action::Set) << "armed again";
    EXPECT_TRUE(schedule.repeatsEveryMs());
    EXPECT_EQ(schedule.afterEvent(std::nullopt, 15'500), Action::Cancel);
    EXPECT_FALSE(schedule.repeatsEveryMs());
}

// --- Repaint pacer ---------------------------------------------------------------

TEST(RepaintPacer, AtMostOneBatchAFrameAndASingleChangeAtOnce)
{
    app::RepaintPacer pacer(17);
    EXPECT_EQ(pacer.request(1000), 0) << "the first change goes out at once";
    EXPECT_EQ(pacer.request(1000), std::nullopt) << "joins the waiting batch";
    EXPECT_EQ(pacer.dueMs(), 1000);
    pacer.passedOn(1000);
    EXPECT_EQ(pacer.dueMs(), std::nullopt);

    EXPECT_EQ(pacer.request(1005), 12) << "waits for the end of the frame";
    EXPECT_EQ(pacer.request(1010), std::nullopt);
    pacer.passedOn(1017);

    EXPECT_EQ(pacer.request(1034), 0) << "a frame after the last batch";
    pacer.passedOn(1034);
    EXPECT_EQ(pacer.request(1500), 0) << "after a quiet time";
}

// A key drawn at every millisecond for a second, each draw asking for a
// repaint, the batch passed on by the first tick at or after its moment:
// the key keeps moving on the display, at least 30 times a second, and
// the paints cost half of what one a frame would.
TEST(RepaintPacer, AStreamOfChangesIsPaintedALittleOver30TimesASecond)
{
    app::RepaintPacer pacer(17);
    std::optional<std::int64_t> lastBatch;
    std::int64_t longestGap = 0;
    int batches = 0;
    for (std::int64_t ms = 1000; ms < 2000; ++ms) {
        if (pacer.isDue(ms)) {
            pacer.passedOn(ms);
            longestGap = std::max(longestGap, lastBatch ? ms - *lastBatch : 0);
            lastBatch = ms;
            ++batches;
        }
        pacer.request(ms);
    }
    EXPECT_GE(batches, 30);
    EXPECT_LE(batches, 33);
    EXPECT_EQ(longestGap, app::RepaintPacer::kStreamMs);
    EXPECT_LE(longestGap, 1000 / 30);

    // The stream stops; the next change, a frame later, goes out at once.
    pacer.passedOn(2000);
    EXPECT_EQ(pacer.request(2017), 0);
}

} // namespace
