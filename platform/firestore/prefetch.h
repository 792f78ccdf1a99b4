#pragma once

#include <QString>
#include <cstddef>
#include <memory>

namespace firestore {

// A result holds thousands of shared documents scattered in memory. Taking or dropping a share
// is an atomic step, and each one waits for its count's line to arrive before the next can start:
// asking for the lines of the shares a few steps ahead lets those waits overlap.
inline constexpr size_t kPrefetchAhead = 8;

// Asks for the line that holds the count of an object made by std::make_shared (the count sits
// just before the object); a hint, harmless for any other pointer.
template <class T>
inline void prefetchShare(const std::shared_ptr<T>& p) {
    if (p) __builtin_prefetch(reinterpret_cast<const char*>(p.get()) - sizeof(void*), 1);
}

// The same for a text's count, in the header just before its characters.
inline void prefetchShare(const QString& text) {
    __builtin_prefetch(reinterpret_cast<const char*>(text.constData()) - sizeof(QArrayData), 1);
}

}  // namespace firestore
