#include "Platform/System/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <vector>

namespace {

TEST(WorkerPoolTest, RunsEveryTaskOnceWhateverThePoolSize) {
    for (size_t threads : {1u, 2u, 7u}) {
        WorkerPool pool(threads);
        for (size_t count : {0u, 1u, 5u, 1000u}) {
            std::vector<std::atomic<int>> runs(count);
            EXPECT_TRUE(pool.ParallelFor(count, [&](size_t i) { ++runs[i]; }))
                << threads << " threads, " << count << " tasks";
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(runs[i].load(), 1) << threads << " threads, task " << i;
            }
        }
    }
}

TEST(WorkerPoolTest, ProgressRunsOnTheCallerAndStopsTheRun) {
    WorkerPool pool(3);
    const auto caller = std::this_thread::get_id();
    std::atomic<size_t> started{0};
    bool progressOnCaller = true;
    size_t lastTotal = 0;
    const bool finished = pool.ParallelFor(
        100000,
        [&](size_t) {
            ++started;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        },
        [&](size_t done, size_t total) {
            progressOnCaller = progressOnCaller && std::this_thread::get_id() == caller;
            lastTotal = total;
            return done < 50;  // Esc once some work is done
        });
    EXPECT_FALSE(finished);
    EXPECT_TRUE(progressOnCaller);
    EXPECT_EQ(lastTotal, 100000u);
    EXPECT_LT(started.load(), 100000u);
    // The pool is usable after a stopped run.
    std::atomic<size_t> sum{0};
    EXPECT_TRUE(pool.ParallelFor(10, [&](size_t i) { sum += i; }));
    EXPECT_EQ(sum.load(), 45u);
}

TEST(WorkerPoolTest, ThrowingTaskFailsTheRunAndNestedCallsRunSerially) {
    WorkerPool pool(4);
    EXPECT_FALSE(pool.ParallelFor(20, [](size_t i) {
        if (i == 7) {
            throw std::bad_alloc();
        }
    }));
    std::atomic<size_t> inner{0};
    EXPECT_TRUE(
        pool.ParallelFor(8, [&](size_t) { pool.ParallelFor(5, [&](size_t) { ++inner; }); }));
    EXPECT_EQ(inner.load(), 40u);
}

TEST(WorkerPoolTest, PartsCoverTheRangeExactly) {
    struct Case {
        size_t total, partSize, parts, lastBegin, lastEnd;
    };
    const Case kCases[] = {
        {0, 10, 0, 0, 0}, {10, 10, 1, 0, 10}, {11, 10, 2, 10, 11}, {95, 32, 3, 64, 95}};
    for (const Case& c : kCases) {
        const size_t parts = WorkerPool::PartCount(c.total, c.partSize);
        EXPECT_EQ(parts, c.parts) << c.total << "/" << c.partSize;
        if (parts > 0) {
            EXPECT_EQ(WorkerPool::PartBegin(parts - 1, c.partSize), c.lastBegin);
            EXPECT_EQ(WorkerPool::PartEnd(parts - 1, c.total, c.partSize), c.lastEnd);
        }
    }
    EXPECT_EQ(WorkerPool::PartCount(5, 0), 0u);
}

}  // namespace
