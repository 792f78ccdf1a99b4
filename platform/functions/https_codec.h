#pragma once

#include "platform/firestore/value.h"

#include <nlohmann/json.hpp>

namespace functions {

// The JSON of the callable HTTPS protocol. Integers beyond the 53 bits a JSON number keeps
// exactly travel as {"@type": "type.googleapis.com/google.protobuf.Int64Value", "value": "..."},
// which the server and this decoder read back; timestamps travel as ISO 8601 texts in UTC.
// Values JSON cannot hold (bytes, references, geographic points, write transforms, NaN and
// infinities) throw async::CloudError "invalid-argument".
nlohmann::json encodeCallable(const firestore::Value& value);
firestore::Value decodeCallable(const nlohmann::json& json);

}  // namespace functions
