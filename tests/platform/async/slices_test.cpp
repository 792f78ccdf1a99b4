/*
 * Checks how runInSlices divides items and which threads run the pieces. slicesOf records the
 * bounds and thread of each callback and sorts the records, so that expectCovers can walk them in
 * order and notice a gap or an overlap. One test compares slice counts with expected ones; the
 * other occupies the global pool first, so that no pool thread can help.
 */
#include "platform/async/slices.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <vector>

namespace {

struct Slice {
    size_t begin, end;
    QThread* thread;
};

std::vector<Slice> slicesOf(size_t count, size_t minimumSlice) {
    // Callbacks may run on several threads at once, so the push needs the lock; records lie in
    // order of arrival until the sort.
    std::mutex m;
    std::vector<Slice> slices;
    async::runInSlices(count, minimumSlice, [&](size_t begin, size_t end) {
        const std::lock_guard lock(m);
        slices.push_back({begin, end, QThread::currentThread()});
    });
    std::sort(slices.begin(), slices.end(), [](const Slice& a, const Slice& b) { return a.begin < b.begin; });
    return slices;
}

// Together the slices cover every item once, in consecutive ranges.
void expectCovers(const std::vector<Slice>& slices, size_t count) {
    // Where the next slice must begin. With a count of 0 there are no slices and it stays 0, which
    // still matches.
    size_t next = 0;
    for (const Slice& s : slices) {
        EXPECT_EQ(s.begin, next);
        EXPECT_LT(s.begin, s.end);
        next = s.end;
    }
    EXPECT_EQ(next, count);
}

TEST(RunInSlices, CoversEveryItemOnceAndSharesOnlyLargeWork) {
    // The limit depends on the machine: 8 pool threads give 32 slices, and a pool allowing none
    // still gives 4.
    const size_t most = 4 * size_t(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    const struct {
        size_t count, minimumSlice;
        size_t slices;  // expected
    } cases[] = {
        {0, 100, 0},
        {1, 100, 1},
        {199, 100, 1},  // not two slices' worth: the calling thread alone
        {200, 100, 2},
        {100'003, 100, most},  // never more than four slices a thread
        {5, 0, std::min<size_t>(5, most)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, slices of " << c.minimumSlice);
        const std::vector<Slice> slices = slicesOf(c.count, c.minimumSlice);
        EXPECT_EQ(slices.size(), c.slices);
        expectCovers(slices, c.count);
        if (slices.size() == 1) {
            EXPECT_EQ(slices.front().thread, QThread::currentThread());
        }
    }
}

TEST(RunInSlices, ABusyPoolLeavesEverySliceToTheCallingThread) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    QSemaphore release;
    const int busy = pool.maxThreadCount();
    for (int i = 0; i < busy; ++i) pool.start([&release] { release.acquire(); });
    const std::vector<Slice> slices = slicesOf(100'000, 10);
    // The blocked jobs are let go only after slicesOf has returned, so runInSlices must not wait
    // for a pool thread or the test would hang.
    release.release(busy);
    pool.waitForDone();
    expectCovers(slices, 100'000);
    for (const Slice& s : slices) EXPECT_EQ(s.thread, QThread::currentThread());
}

}  // namespace
