/*
 * Checks that hashPassword and verifyPassword agree on the right password only, and that unusable
 * hashes are refused without an exception.
 */
#include "platform/auth/password_hash.h"

#include <gtest/gtest.h>

using namespace auth;

TEST(PasswordHash, VerifiesOnlyTheRightPassword) {
    const QString hash = hashPassword("s3cret-été");
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("s3cret"));
    EXPECT_TRUE(verifyPassword(hash, "s3cret-été"));
    EXPECT_FALSE(verifyPassword(hash, "s3cret-ete"));
    EXPECT_FALSE(verifyPassword(hash, "S3cret-été"));
    EXPECT_FALSE(verifyPassword(hash, ""));
}

TEST(PasswordHash, EachHashHasItsOwnSalt) {
    // Equal passwords give different hashes, so a password can be checked only through
    // verifyPassword, not by comparing hashes.
    EXPECT_NE(hashPassword("same"), hashPassword("same"));
}

TEST(PasswordHash, MalformedHashNeverVerifies) {
    for (const QString& bad : {QString(), QString("plain"), QString("$argon2id$v=19$broken"),
                               QString(200, QChar('x'))})
        EXPECT_FALSE(verifyPassword(bad, "plain")) << bad.toStdString();
}
