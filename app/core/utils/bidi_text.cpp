/*
 * Encloses a run between an opening isolate mark and the closing one, but leaves an empty run
 * empty, so isEmpty() still holds for the result.
 */
#include "app/core/utils/bidi_text.h"

namespace bidi {

namespace {
QString wrapped(QChar opening, const QString& run) { return run.isEmpty() ? run : opening + run + kPopIsolate; }
}  // namespace

QString isolateLtr(const QString& run) { return wrapped(kLeftToRightIsolate, run); }

QString isolate(const QString& run) { return wrapped(kFirstStrongIsolate, run); }

}  // namespace bidi
