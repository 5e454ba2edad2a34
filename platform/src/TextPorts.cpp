// TextPorts.cpp - the text arguments of window messages: UTF-16 as the controls hold it, or
// narrow text in the platform's ANSI code page.
#include <string>

#include "BoundedText.h"
#include "platform/CodePage.h"
#include "WindowModel.h"

namespace platform {

namespace {

// Two stateless TextPort implementations let message code handle text arguments without knowing
// their encoding. Both reinterpret the message's integer argument as a pointer, and the
// std::u16string is the common form between them. Sizes and counts are in the port's own elements:
// char16_t units for one, bytes for the other.
class WideTextPort : public TextPort {
public:
    std::u16string read(intptr_t pointer) const override {
        const auto* text = reinterpret_cast<const char16_t*>(pointer);
        return text != nullptr ? std::u16string(text) : std::u16string();
    }

    size_t write(const std::u16string& text, intptr_t pointer, size_t size) const override {
        return detail::copyWideBounded(text.data(), text.size(), reinterpret_cast<char16_t*>(pointer), size);
    }

    size_t measure(const std::u16string& text) const override { return text.size(); }
};

class NarrowTextPort : public TextPort {
public:
    std::u16string read(intptr_t pointer) const override {
        const auto* text = reinterpret_cast<const char*>(pointer);
        // The null test has to come first, as std::string cannot be built from a null pointer.
        return text != nullptr ? narrowToWide(kAnsiCodePage, std::string(text)) : std::u16string();
    }

    size_t write(const std::u16string& text, intptr_t pointer, size_t size) const override {
        return detail::copyNarrowBounded(kAnsiCodePage, text.data(), text.size(), reinterpret_cast<char*>(pointer),
                                         size);
    }

    // Converts the whole text just to count it, since one UTF-16 unit need not become exactly one
    // byte.
    size_t measure(const std::u16string& text) const override { return wideToNarrow(kAnsiCodePage, text).size(); }
};

}  // namespace

const TextPort& wideTextPort() {
    // Built on the first call and kept until the process exits, so callers may hold on to the
    // reference.
    static const WideTextPort port;
    return port;
}

const TextPort& narrowTextPort() {
    static const NarrowTextPort port;
    return port;
}

}  // namespace platform
