// CommandReaders.cpp - the column readers of the current row: each value through ct_get_data into
// its legacy representation. Every number that lands in an 8-byte float is multiplied by 100 on
// the way in, so that numbers cross to the driver interface in hundredths.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "ClientLoaders.h"
#include "CommandRecord.h"
#include "ConnectionRecord.h"
#include "DayNumber.h"
#include "LegacyMessages.h"
#include "LegacyText.h"
#include "Utf16Narrowing.h"
#include "platform/CodePage.h"

namespace {

constexpr double kHundredths = 100.0;
constexpr float kHundredthsSingle = 100.0f;

// Numeric and decimal values arrive in at most this many bytes, and carry a value from this many.
constexpr int32_t kNumericBytes = HAL_NUMERIC_MAX_LENGTH;
constexpr int32_t kShortestNumeric = 3;
// A numeric value as text: at most 254 characters and the terminator.
constexpr int32_t kNumericTextBytes = 255;
// A text column of at most this many bytes, with its two terminating zeros, is read on the stack.
constexpr size_t kLocalTextBytes = 512;

// The first half of a UTF-16 surrogate pair.
bool isLeadSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The answers of ct_get_data that deliver the bytes asked for.
bool delivered(int32_t answer) {
    return answer == HAL_SUCCEED || answer == HAL_END_OF_COLUMN || answer == HAL_END_OF_DATA;
}

// The bytes an integer or money value of `datatype` takes; 0 for the other datatypes.
int32_t convertedBytes(uint16_t datatype) {
    switch (datatype) {
        case HAL_DT_TINYINT:
            return 1;
        case HAL_DT_SMALLINT:
            return 2;
        case HAL_DT_INT:
        case HAL_DT_SMALLMONEY:
            return 4;
        case HAL_DT_MONEY:
            return 8;
        default:
            return 0;
    }
}

bool isBinary(int16_t datatype) {
    return datatype == HAL_DT_BINARY || datatype == HAL_DT_VARBINARY ||
           datatype == HAL_DT_LONGBINARY;
}

// Each byte as two upper-case hexadecimal digits, as many as fit with the terminator.
void writeHex(const unsigned char* bytes, size_t count, char* output, size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    size_t written = 0;
    for (size_t i = 0; i < count && written + 2 < size; ++i) {
        output[written++] = kDigits[bytes[i] >> 4];
        output[written++] = kDigits[bytes[i] & 0x0F];
    }
    output[written] = '\0';
}

}  // namespace

HalContext* CommandRecord::context() const {
    return clientContext_ != nullptr ? clientContext_->context() : nullptr;
}

int32_t CommandRecord::getData(uint16_t column, void* buffer, int32_t size, int32_t* received) {
    *received = 0;
    const int32_t answer = checked(g_halCTDll.ct_get_data(handle_, column, buffer, size, received));
    // The readers terminate what they received: never beyond what they asked for.
    *received = std::clamp(*received, 0, size);
    return answer;
}

int CommandRecord::readFixed(uint16_t column, void* value, int32_t size) {
    if (value == nullptr) return 0;
    int32_t received = 0;
    const int32_t answer = getData(column, value, size, &received);
    return received > 0 && delivered(answer);
}

int CommandRecord::ReadOneByteColumn(uint16_t column, void* value) {
    return readFixed(column, value, 1);
}

int CommandRecord::ReadTwoByteColumn(uint16_t column, void* value) {
    return readFixed(column, value, 2);
}

int CommandRecord::ReadFourByteColumn(uint16_t column, void* value) {
    return readFixed(column, value, 4);
}

int CommandRecord::ReadBigIntColumn(uint16_t column, void* value) {
    return readFixed(column, value, 8);
}

int CommandRecord::ReadUBigIntColumn(uint16_t column, void* value) {
    return readFixed(column, value, 8);
}

bool CommandRecord::convert(int32_t datatype, const void* value, int32_t length,
                            int32_t destinationType, int32_t format, int32_t destinationLength,
                            int32_t scale, void* destination) {
    HalContext* common = context();
    if (common == nullptr) return false;
    // The command's two formats, zeroed once: each call sets every field it describes.
    HalDataFormat& source = convertSource_;
    source.datatype = datatype;
    source.maxLength = length;
    HalDataFormat& target = convertTarget_;
    target.datatype = destinationType;
    target.format = format;
    target.maxLength = destinationLength;
    target.scale = scale;
    target.precision = scale;
    int32_t resultLength = HAL_UNUSED;
    return g_halCSDll.cs_convert(common, &source, value, &target, destination, &resultLength) ==
               HAL_SUCCEED &&
           resultLength != HAL_UNUSED;
}

bool CommandRecord::convertToFloat(int32_t datatype, const void* value, int32_t length,
                                   int32_t scale, double& number) {
    double converted = 0.0;
    if (!convert(datatype, value, length, HAL_DT_FLOAT, HAL_FMT_DEFAULT, sizeof converted, scale,
                 &converted))
        return false;
    number = converted;
    return true;
}

bool CommandRecord::convertNumericText(int32_t datatype, const void* value, int32_t length,
                                       double& number) {
    char text[kNumericTextBytes + 1] = {};
    if (!convert(datatype, value, length, HAL_DT_CHAR, HAL_FMT_NUL_TERMINATED, kNumericTextBytes,
                 HAL_PRECISION_FROM_SOURCE, text))
        return false;
    // The text is the server's, in the C form of a number whatever the locale.
    const char* end = text + std::strlen(text);
    double parsed = 0.0;
    const auto [stop, error] = std::from_chars(text, end, parsed);
    if (error != std::errc() || stop != end) return false;
    number = parsed;
    return true;
}

int CommandRecord::ReadNumberColumn(uint16_t column, uint16_t datatype, double* value,
                                    uint32_t unused) {
    (void)unused;
    if (value == nullptr) return 0;
    *value = 0.0;
    if (const int32_t size = convertedBytes(datatype); size != 0) {
        alignas(8) unsigned char bytes[8] = {};
        int32_t received = 0;
        if (!delivered(getData(column, bytes, size, &received)) || received == 0) return 0;
        double number = 0.0;
        if (!convertToFloat(datatype, bytes, received, HAL_PRECISION_DEFAULT, number)) return 0;
        *value = number * kHundredths;
        return 1;
    }
    if (datatype == HAL_DT_REAL) {
        float single = 0.0f;
        if (readFixed(column, &single, sizeof single) == 0) return 0;
        // Computed in single precision, as the value is. The store rounds to single precision
        // also where the processor computes floats with more digits.
        volatile float scaled = single * kHundredthsSingle;
        *value = static_cast<double>(scaled);
        return 1;
    }
    if (datatype == HAL_DT_FLOAT) {
        double number = 0.0;
        if (readFixed(column, &number, sizeof number) == 0) return 0;
        *value = number * kHundredths;
        return 1;
    }
    if (datatype != HAL_DT_NUMERIC && datatype != HAL_DT_DECIMAL) return 0;
    unsigned char bytes[kNumericBytes] = {};
    int32_t received = 0;
    if (!delivered(getData(column, bytes, kNumericBytes, &received)) || received < kShortestNumeric)
        return 0;
    double number = 0.0;
    const bool converted = numericText_ != 0 ? convertNumericText(datatype, bytes, received, number)
                                             : convertToFloat(datatype, bytes, received,
                                                              HAL_PRECISION_FROM_SOURCE, number);
    if (!converted) return 0;
    *value = number * kHundredths;
    return 1;
}

int CommandRecord::crackDate(uint16_t column, uint16_t datatype, HalDateRecord& date) {
    int32_t size = 0;
    if (datatype == HAL_DT_SMALLDATETIME)
        size = sizeof(HalSmallDateTime);
    else if (datatype == HAL_DT_DATETIME)
        size = sizeof(HalDateTime);
    else
        return 0;
    alignas(8) unsigned char value[sizeof(HalDateTime)] = {};
    int32_t received = 0;
    getData(column, value, size, &received);
    HalContext* common = context();
    if (received == 0 || common == nullptr) return 0;
    return g_halCSDll.cs_dt_crack(common, datatype, value, &date) == HAL_SUCCEED;
}

int CommandRecord::ReadDateColumn(uint16_t column, uint16_t datatype, uint32_t* dayNumber,
                                  HalDateRecord* date) {
    HalDateRecord cracked{};
    if (crackDate(column, datatype, cracked) == 0) return 0;
    if (dayNumber != nullptr)
        *dayNumber = JulianDayFromDate(static_cast<int16_t>(cracked.year),
                                       static_cast<uint16_t>(cracked.month + 1),
                                       static_cast<uint16_t>(cracked.dayOfMonth));
    if (date != nullptr) *date = cracked;
    return 1;
}

int CommandRecord::ReadDateTimeColumn(uint16_t column, uint16_t datatype, uint32_t* dayAndSeconds,
                                      HalDateRecord* date) {
    HalDateRecord cracked{};
    if (ReadDateColumn(column, datatype, dayAndSeconds, &cracked) == 0) return 0;
    if (dayAndSeconds != nullptr)
        dayAndSeconds[1] =
            SecondsOfDay(static_cast<uint16_t>(cracked.hour), static_cast<uint16_t>(cracked.minute),
                         static_cast<uint16_t>(cracked.second));
    if (date != nullptr) *date = cracked;
    return 1;
}

int CommandRecord::GetTextColumn(char* output, uint16_t column, int16_t datatype, uint16_t length) {
    if (output == nullptr || length == 0) return 0;
    output[0] = '\0';
    if (datatype == HAL_DT_DATETIME || datatype == HAL_DT_SMALLDATETIME) {
        HalDateRecord date{};
        if (ReadDateColumn(column, static_cast<uint16_t>(datatype), nullptr, &date) == 0) return 0;
        std::snprintf(output, length, "%04ld/%02ld/%02ld %02ld:%02ld:%02ld",
                      static_cast<long>(date.year), static_cast<long>(date.month + 1),
                      static_cast<long>(date.dayOfMonth), static_cast<long>(date.hour),
                      static_cast<long>(date.minute), static_cast<long>(date.second));
        return 1;
    }
    // At most `length` bytes are asked for; two zero bytes after them end the text in any width.
    // A short column's bytes stay on the stack: every text column of every record comes here.
    char local[kLocalTextBytes];
    std::unique_ptr<char[]> allocated;
    char* bytes = local;
    if (length + 2u > sizeof local) {
        allocated.reset(new (std::nothrow) char[length + 2u]);
        if (allocated == nullptr) return 0;
        bytes = allocated.get();
    }
    int32_t received = 0;
    const int32_t answer = getData(column, bytes, length, &received);
    bytes[received] = '\0';
    bytes[received + 1] = '\0';
    if (isBinary(datatype))
        writeHex(reinterpret_cast<const unsigned char*>(bytes), static_cast<size_t>(received),
                 output, length);
    else if (owner_ != nullptr && datatype == HAL_DT_UNICHAR)
        NarrowUtf16Bytes(bytes, static_cast<size_t>(received), output, length,
                         CurrentLanguageCodePage());
    else
        CopyTextBounded(output, length, bytes);
    if (received == 0) return 0;
    return delivered(answer);
}

int CommandRecord::ReadLongChunk(uint16_t column, uint16_t datatype, void* buffer,
                                 uint32_t* received, uint32_t size) {
    if (received != nullptr) *received = 0;
    longChunkAsked_ = 0;
    longChunkBytes_ = 0;
    if (buffer == nullptr) return 0;
    char* bytes = static_cast<char*>(buffer);
    if (datatype == HAL_DT_UNITEXT) return readUtf16Chunk(column, bytes, received, size);
    int32_t count = 0;
    const int32_t answer = getData(column, buffer, static_cast<int32_t>(size), &count);
    bytes[count] = '\0';
    longChunkAsked_ = size;
    longChunkBytes_ = static_cast<uint32_t>(count);
    if (received != nullptr) *received = longChunkBytes_;
    return delivered(answer);
}

int CommandRecord::readUtf16Chunk(uint16_t column, char* buffer, uint32_t* received,
                                  uint32_t size) {
    const uint32_t codePage = CurrentLanguageCodePage();
    // A unit held from the previous piece belongs to this one only when it is of this column.
    const char16_t held = heldColumn_ == column ? heldLead_ : 0;
    heldLead_ = 0;
    // The narrow text of the held unit and of every unit asked for fits in `size` bytes, and so
    // do the units themselves: nothing is cut.
    const uint32_t longest = static_cast<uint32_t>(std::max(platform::maxCharSize(codePage), 1));
    const uint32_t heldUnits = held != 0 ? 1 : 0;
    const uint32_t fitting = size / longest;
    const uint32_t units =
        std::min<uint32_t>(size / sizeof(char16_t), fitting > heldUnits ? fitting - heldUnits : 0);
    buffer[0] = '\0';
    if (units == 0) return 0;
    longChunkAsked_ = units * sizeof(char16_t);
    int32_t count = 0;
    const int32_t answer =
        getData(column, buffer, static_cast<int32_t>(longChunkAsked_), &count);
    const uint32_t receivedUnits = static_cast<uint32_t>(count) / sizeof(char16_t);
    if (received != nullptr) *received = receivedUnits;

    std::u16string text;
    if (held != 0) text += held;
    const size_t start = text.size();
    text.resize(start + receivedUnits);
    std::memcpy(text.data() + start, buffer, receivedUnits * sizeof(char16_t));
    // A full piece may end inside a pair: its first half waits for the rest in the next piece.
    const bool full = receivedUnits == units;
    if (full && !text.empty() && isLeadSurrogate(text.back())) {
        heldLead_ = text.back();
        heldColumn_ = column;
        text.pop_back();
    }
    longChunkBytes_ = static_cast<uint32_t>(NarrowUtf16Bytes(
        text.data(), text.size() * sizeof(char16_t), buffer, size_t{size} + 1, codePage));
    return delivered(answer);
}
