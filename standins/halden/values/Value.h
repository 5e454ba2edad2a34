// Value.h - a value on its way between two forms: what a stored value, an SQLite value or a text
// means, before it is written in the form a column, a binding or a conversion asks for.
#pragma once

#include <cstdint>
#include <string>

#include "DateTimeText.h"
#include "DecimalNumber.h"

namespace halden {

struct Value {
    enum class Kind { Null, Integer, Unsigned, Float, Decimal, Text, Binary, DateTime };

    Kind kind = Kind::Null;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    double floating = 0.0;
    DecimalNumber decimal;
    int32_t decimalPrecision = 0;  // of a numeric source; 0 when the value did not come from one
    std::string bytes;             // Text (UTF-8) and Binary
    StoredDateTime dateTime;
    bool shortForm = false;  // a 4-byte float or a small date-time: its text shows that much

    static Value null() { return {}; }
    static Value ofInteger(int64_t v) {
        Value x;
        x.kind = Kind::Integer;
        x.integer = v;
        return x;
    }
    static Value ofUnsigned(uint64_t v) {
        Value x;
        x.kind = Kind::Unsigned;
        x.unsignedInteger = v;
        return x;
    }
    static Value ofFloat(double v) {
        Value x;
        x.kind = Kind::Float;
        x.floating = v;
        return x;
    }
    static Value ofDecimal(const DecimalNumber& v, int32_t precision = 0) {
        Value x;
        x.kind = Kind::Decimal;
        x.decimal = v;
        x.decimalPrecision = precision;
        return x;
    }
    static Value ofText(std::string v) {
        Value x;
        x.kind = Kind::Text;
        x.bytes = std::move(v);
        return x;
    }
    static Value ofBinary(std::string v) {
        Value x;
        x.kind = Kind::Binary;
        x.bytes = std::move(v);
        return x;
    }
    static Value ofDateTime(StoredDateTime v) {
        Value x;
        x.kind = Kind::DateTime;
        x.dateTime = v;
        return x;
    }

    bool isNull() const { return kind == Kind::Null; }
};

}  // namespace halden
