/*
 * Exercises the process-wide stopwatch: begin and end leave marks under a string key, getDelta
 * tells the time between them, and an override can stand in for the measured value. The tests
 * share one instance, so they keep apart by using different keys, and overrides are cleared after
 * each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ZelLogging/Testing.h"
#include "ZelLogging/TimeCostingHelper.h"

namespace zel {
namespace {

using namespace std::chrono_literals;

class TimeCostingHelperTest : public ::testing::Test {
protected:
    void TearDown() override { logging::ClearDeltaOverrides(); }

    // A key of its own per test, since measurements live as long as the process.
    std::string Key(const std::string& suffix = "") const {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               suffix;
    }
};

TEST_F(TimeCostingHelperTest, DeltaCoversTheTimeBetweenBeginAndEnd) {
    TimeCostingHelper* helper = TimeCostingHelper::instance();
    helper->begin(Key());
    std::this_thread::sleep_for(3ms);
    helper->end(Key());
    // Only a lower bound is checked, because sleep_for may oversleep by any amount.
    EXPECT_GE(helper->getDelta(Key()), std::chrono::nanoseconds(3ms));
    // Reading does not change it.
    EXPECT_EQ(helper->getDelta(Key()), helper->getDelta(Key()));
}

TEST_F(TimeCostingHelperTest, MissingMarksGiveZero) {
    TimeCostingHelper* helper = TimeCostingHelper::instance();
    EXPECT_EQ(helper->getDelta(Key("never")), 0ns);

    // An end without a begin has no start to measure from and must count as no measurement.
    helper->end(Key("end-only"));
    EXPECT_EQ(helper->getDelta(Key("end-only")), 0ns);

    helper->begin(Key("begin-only"));
    EXPECT_EQ(helper->getDelta(Key("begin-only")), 0ns);
}

TEST_F(TimeCostingHelperTest, BeginAgainStartsAFreshMeasurement) {
    TimeCostingHelper* helper = TimeCostingHelper::instance();
    helper->begin(Key());
    helper->end(Key());
    // Must discard the earlier end mark; otherwise the old end would lie before the new begin and
    // the delta could turn negative.
    helper->begin(Key());
    EXPECT_EQ(helper->getDelta(Key()), 0ns);
}

TEST_F(TimeCostingHelperTest, OverrideReplacesTheMeasurementUntilCleared) {
    TimeCostingHelper* helper = TimeCostingHelper::instance();
    helper->begin(Key());
    // Makes the measured time differ from zero, so the last check cannot pass on a measurement
    // that was lost.
    std::this_thread::sleep_for(1ms);
    helper->end(Key());
    const std::chrono::nanoseconds measured = helper->getDelta(Key());

    // One nanosecond short of 2ms, so a value cut or rounded to milliseconds on the way would fail
    // the comparison.
    logging::SetDeltaOverride(Key(), 1999999ns);
    EXPECT_EQ(helper->getDelta(Key()), 1999999ns);
    // The override holds for its own key only; this key has neither marks nor an override.
    EXPECT_EQ(helper->getDelta(Key("other")), 0ns);

    logging::ClearDeltaOverrides();
    // The marks stay underneath the override, so clearing it brings back the same measurement.
    EXPECT_EQ(helper->getDelta(Key()), measured);
}

TEST_F(TimeCostingHelperTest, KeysAreIndependentUnderConcurrentUse) {
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            // One key per thread: the threads contend for the shared instance but never for the
            // same measurement.
            const std::string key = Key(std::to_string(t));
            for (int i = 0; i < 200; ++i) {
                TimeCostingHelper::instance()->begin(key);
                TimeCostingHelper::instance()->end(key);
                TimeCostingHelper::instance()->getDelta(key);
            }
            // Left begun only: its delta must stay zero whatever the others do.
            if (t % 2 == 0) {
                // Reopens the key after 200 complete rounds, so the zero expected below also shows
                // that the last end mark was dropped.
                TimeCostingHelper::instance()->begin(key);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        const std::chrono::nanoseconds delta =
            TimeCostingHelper::instance()->getDelta(Key(std::to_string(t)));
        if (t % 2 == 0) {
            EXPECT_EQ(delta, 0ns) << t;
        } else {
            // Zero is allowed, since begin and end can fall on the same clock tick.
            EXPECT_GE(delta, 0ns) << t;
        }
    }
}

}  // namespace
}  // namespace zel
