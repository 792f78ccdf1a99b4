#include "platform/async/slices.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>

namespace async {

namespace {

constexpr size_t kSlicesPerThread = 4;

// What the calling thread and the pool's threads share: a pool thread that starts after every
// slice was taken finds none left and touches nothing but this.
struct Slices {
    size_t count = 0;
    size_t slices = 0;
    const std::function<void(size_t, size_t)>* work = nullptr;  // valid while a slice is unfinished
    std::atomic<size_t> next{0};
    std::atomic<size_t> finished{0};

    // Runs slices until none is left to take.
    void take() {
        for (size_t s; (s = next.fetch_add(1)) < slices;) {
            (*work)(count * s / slices, count * (s + 1) / slices);
            if (finished.fetch_add(1) + 1 == slices) finished.notify_all();
        }
    }
};

}  // namespace

void runInSlices(size_t count, size_t minimumSlice, const std::function<void(size_t, size_t)>& work) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const size_t threads = size_t(std::max(1, pool.maxThreadCount()));
    const size_t slices = std::min(count / std::max<size_t>(minimumSlice, 1), threads * kSlicesPerThread);
    if (slices < 2) {
        if (count) work(0, count);
        return;
    }
    auto shared = std::make_shared<Slices>();
    shared->count = count;
    shared->slices = slices;
    shared->work = &work;
    for (size_t i = 1; i < std::min(slices, threads); ++i) pool.start([shared] { shared->take(); });
    shared->take();
    for (size_t done; (done = shared->finished.load()) < slices;) shared->finished.wait(done);
}

}  // namespace async
