#pragma once

#include <cstddef>
#include <functional>

// Runs work(begin, end) over consecutive slices of [0, count), on the calling thread and the
// application's thread pool together, and returns once every slice is done. For reading thousands
// of records at once: work must only read what the slices share, write nothing but its own items,
// and throw nothing. Fewer than two slices of at least minimumSlice items run on the calling
// thread alone; there are at most four slices per thread of the pool, so that a thread that starts
// late or runs slower takes fewer. The calling thread takes every slice that no pool thread has
// started, so a busy pool delays nothing.
namespace async {

void runInSlices(size_t count, size_t minimumSlice, const std::function<void(size_t begin, size_t end)>& work);

}  // namespace async
