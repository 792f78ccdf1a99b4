/*
 * Checks the shape of random tokens and of their digests, which must repeat for one token and
 * differ between two.
 */
#include "platform/auth/tokens.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace auth;

TEST(Tokens, AreUrlSafeAndDoNotRepeat) {
    // 43 characters of 6 bits give 258 bits, the length of 32 bytes in base64url without padding.
    const QRegularExpression urlSafe("^[A-Za-z0-9_-]{43}$");
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString t = randomToken();
        EXPECT_TRUE(urlSafe.match(t).hasMatch()) << t.toStdString();
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(Tokens, DigestIsStableHexAndHidesTheToken) {
    const QString t = randomToken();
    const QString d = tokenDigest(t);
    EXPECT_EQ(d, tokenDigest(t));
    EXPECT_NE(d, tokenDigest(randomToken()));
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(d).hasMatch());
    EXPECT_FALSE(d.contains(t));
}
