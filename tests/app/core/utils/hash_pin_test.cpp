#include "app/core/utils/hash_pin.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

TEST(HashPin, IsLowercaseHexSha256OfTheUtf8Bytes) {
    // Known digests: FIPS 180-2 test vectors for "" and "abc", and "1234".
    EXPECT_EQ(hashPin(QString()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(hashPin(QStringLiteral("abc")), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(hashPin(QStringLiteral("1234")), QStringLiteral("03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4"));
}

TEST(HashPin, NothingIsTrimmedAndNonAsciiIsHashedAsUtf8) {
    EXPECT_NE(hashPin(QStringLiteral("1234")), hashPin(QStringLiteral("1234 ")));
    // "é" as UTF-8 is c3 a9; as Latin-1 it would be e9 and give another digest.
    EXPECT_EQ(hashPin(QString::fromUtf8("\xc3\xa9")),
              QString::fromLatin1(QCryptographicHash::hash("\xc3\xa9", QCryptographicHash::Sha256).toHex()));
}

}  // namespace
