/*
 * Pins how UserModel::fromMap reads a stored Firestore map. Absent or null keys take their
 * defaults, while a key of the wrong type throws CloudError for the whole record. The userType key
 * is the exception: whatever isn't exactly "owner" gives a client. The CreatedAt argument decides
 * whether a missing or malformed creation date fails the record or is let through.
 */
#include "app/core/models/user_model.h"

#include "platform/async/cloud_error.h"

#include <gtest/gtest.h>

using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

namespace {

// Adds a valid date, so that a Required read can fail only because of the key under test. The map
// is taken by value and the caller's stays as it was.
Map withCreatedAt(Map data) {
    data["createdAt"] = Timestamp{1'700'000'000, 0};
    return data;
}

TEST(UserModelTest, OnlyTheExactTextOwnerMakesAnOwner) {
    const struct {
        const char* label;
        Value stored;
        UserType type;
    } cases[] = {
        {"owner", "owner", UserType::owner},
        {"capitalised", "Owner", UserType::client},
        {"upper case", "OWNER", UserType::client},
        {"padded", " owner", UserType::client},
        {"other word", "client", UserType::client},
        {"number", 1, UserType::client},
        {"bool", true, UserType::client},
        {"null", nullptr, UserType::client},
    };
    // The number, the bool and the null must give a client without throwing, unlike wrong types
    // under the other keys.
    for (const auto& c : cases) {
        const Map data = withCreatedAt({{"userType", c.stored}});
        EXPECT_EQ(UserModel::fromMap("u1", data, UserModel::CreatedAt::Required).userType(), c.type)
            << c.label;
    }
    EXPECT_EQ(UserModel::fromMap("u1", withCreatedAt({}), UserModel::CreatedAt::Required).userType(),
              UserType::client)
        << "absent";
}

TEST(UserModelTest, AbsentKeysTakeDefaults) {
    const UserModel u = UserModel::fromMap("u1", withCreatedAt({{"email", "a@b.ma"}, {"city", nullptr}}),
                                           UserModel::CreatedAt::Required);
    // Comparing whole users checks the other defaults as well, and shows that a null city equals
    // an unset one.
    EXPECT_EQ(u, UserModel({.id = "u1", .email = "a@b.ma"}));
}

TEST(UserModelTest, AWronglyTypedKeyFailsTheWholeRecord) {
    const struct {
        const char* key;
        Value stored;
    } cases[] = {
        {"email", 3},
        {"fullName", true},
        {"phone", 212600},
        {"city", Array{}},
        {"profileImageUrl", 1},
        {"favorites", Array{Value("s1"), Value(2)}},
        {"favorites", "s1"},
        {"fcmToken", false},
        {"hasClaimedOffer", "yes"},
        {"promoCodeUsed", 0},
        {"notificationsEnabled", "true"},
        {"pinHash", 1234},
    };
    for (const auto& c : cases) {
        const Map data = withCreatedAt({{c.key, c.stored}});
        // Lenient relaxes the creation date only, so both rules must refuse these. One bad
        // element, as in the list of "s1" and 2, is enough.
        for (auto rule : {UserModel::CreatedAt::Required, UserModel::CreatedAt::Lenient})
            EXPECT_THROW(UserModel::fromMap("u1", data, rule), async::CloudError) << c.key;
    }
    const Map fine = withCreatedAt({{"favorites", Array{Value("s1")}},
                                    {"notificationsEnabled", false},
                                    {"profileImageUrl", nullptr}});
    EXPECT_NO_THROW(UserModel::fromMap("u1", fine, UserModel::CreatedAt::Required));
}

TEST(UserModelTest, CreatedAtIsRequiredOnlyThroughTheClient) {
    for (const Value& createdAt : {Value(), Value("2024-01-01T00:00:00Z"), Value(5)}) {
        Map data{{"userType", "owner"}};
        // The null entry stands for an absent key; the other two are present with the wrong type.
        if (!createdAt.isNull()) data["createdAt"] = createdAt;
        EXPECT_THROW(UserModel::fromMap("u1", data, UserModel::CreatedAt::Required), async::CloudError);
        EXPECT_EQ(UserModel::fromMap("u1", data, UserModel::CreatedAt::Lenient).userType(), UserType::owner);
    }
}

}  // namespace
