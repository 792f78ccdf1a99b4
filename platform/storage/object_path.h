#pragma once

#include <QString>

namespace storage {

// Checks an object path and throws async::CloudError "invalid-argument" unless it is a plain
// relative path that stays inside the store: not empty, no leading or trailing "/", no empty,
// "." or ".." segment, no backslash, no control character. Object paths come partly from
// document data (salon and user ids), so nothing is trusted to be well-formed.
void checkObjectPath(const QString& objectPath);

}  // namespace storage
