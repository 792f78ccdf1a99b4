/*
 * Writes a value as compact text, going down into arrays and maps by recursion, so a failed
 * comparison shows the whole nested content.
 */
#pragma once

#include "platform/firestore/value.h"

#include <QString>
#include <ostream>

// Readable failure messages for stored values: GoogleTest finds these printers by argument type
// (the entry printer too, through its value's namespace).

namespace firestore {

// Declared ahead because the entry printer calls it before its definition.
inline void PrintTo(const Value& value, std::ostream* os);

inline void PrintTo(const std::pair<const QString, Value>& entry, std::ostream* os) {
    *os << entry.first.toStdString() << ": ";
    PrintTo(entry.second, os);
}

inline void PrintTo(const Value& value, std::ostream* os) {
    switch (value.type()) {
    case ValueType::Null: *os << "null"; return;
    case ValueType::Boolean: *os << (value.toBool() ? "true" : "false"); return;
    case ValueType::Integer: *os << value.toInteger(); return;
    // The trailing d tells a double from an integer: 3d against 3.
    case ValueType::Double: *os << value.toDouble() << 'd'; return;
    case ValueType::String: *os << '"' << value.toString().toStdString() << '"'; return;
    case ValueType::Array: {
        *os << '[';
        // Empty before the first element only, which gives [1, 2] and, for an empty array, [].
        const char* separator = "";
        for (const Value& v : value.toArray()) {
            *os << separator;
            PrintTo(v, os);
            separator = ", ";
        }
        *os << ']';
        return;
    }
    case ValueType::Map: {
        *os << '{';
        const char* separator = "";
        for (const auto& [k, v] : value.toMap()) {
            *os << separator << k.toStdString() << ": ";
            PrintTo(v, os);
            separator = ", ";
        }
        *os << '}';
        return;
    }
    // Types without a case above show only their type's name, not their content.
    default: *os << Value::typeName(value.type()).toStdString();
    }
}

}  // namespace firestore
