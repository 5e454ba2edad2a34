// PackedField.h - a field of a packed legacy record read by value: the assertions bind references
// to what they compare, and a packed field's address may not be aligned for its type.
#pragma once

namespace legacytest {

template <typename Field>
Field packed(Field value) {
    return value;
}

}  // namespace legacytest
