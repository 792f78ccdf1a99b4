#pragma once

#include <QString>

// Runs of another direction set inside a text of either direction. Without isolation the
// bidirectional algorithm lets a run and its surroundings reorder each other inside Arabic text:
// "+212600000002" becomes "212600000002+", "30 MAD" after an Arabic word becomes "MAD 30", and
// "12 boulevard Zerktouni" after an Arabic label shows its number at the end. An isolated run
// keeps its own order and moves nothing around it. The marks draw nothing.
namespace bidi {

inline constexpr QChar kLeftToRightIsolate{0x2066};
inline constexpr QChar kFirstStrongIsolate{0x2068};
inline constexpr QChar kPopIsolate{0x2069};

// A run that always reads left to right: a phone number, an amount with its currency, a count
// with its unit ("3x").
QString isolateLtr(const QString& run);

// A run in the direction of its own first letter: what a person typed (an address, a name), which
// may be Latin or Arabic.
QString isolate(const QString& run);

}  // namespace bidi
