// TestLibrary.cpp - a library that the support library's tests load and bind: one exported
// function with the standard calling convention, one with the C one, and nothing else.
#include "platform/Abi.h"

extern "C" DB_EXPORT int DB_API MorlibTestTwiceAndOne(int value) {
    return value * 2 + 1;
}

extern "C" DB_EXPORT int MorlibTestSquare(int value) {
    return value * value;
}
