// CompareOrder.h - the clamped answer of the string comparisons: exactly -1, 0 or 1.
#pragma once

namespace MorlibKQ500::internal {

inline int clampOrder(int order) {
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace MorlibKQ500::internal
