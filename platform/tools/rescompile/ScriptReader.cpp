// ScriptReader.cpp - the statements of the resource text format: strings blocks, dialog blocks,
// binary lines and, in translations, strings blocks and translate blocks over existing texts.
#include "ScriptReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <vector>

#include "StyleWords.h"
#include "TextTokens.h"
#include "platform/WindowMessages.h"

namespace rescompile {

namespace {

// Turns the lines of one resource or translation file into changes to a shared ResourceSet. Each
// line is split into tokens, and the block that is open decides which handler gets them; an
// opening statement prepares the state its block needs and "end" goes back to the top level.
// Entries are stored as their lines are read and the first fault is thrown as a ScriptError, so a
// set is complete only if no read threw. Translations look up what they replace among the entries
// already in the set, so the defining files have to be read first.
enum class Block { None, Strings, Dialog, Translate };

// The four-iterator std::equal also answers false when the lengths differ. The casts matter
// because toupper is undefined for negative char values, which bytes above 127 can be.
bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// A leading digit is refused, which lets binaryType tell a type name from a type number by the
// first character: "DLG_1" is a name, "1DLG" and the empty word are not. The table writer puts
// names between quotes without escaping, so quotes and backslashes must stay excluded here.
bool isName(const std::string& word) {
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// One object reads one file: the line number and the record of translated strings start fresh with
// it and are not reset. The set is held by reference and must outlive the reader.
class FileReader {
public:
    FileReader(const std::string& path, ResourceSet& set, bool translation)
        : path_(path), set_(set), translation_(translation) {}

    void read() {
        std::ifstream in(path_, std::ios::binary);
        // No line has been read yet, so this message carries the path alone instead of going
        // through fail().
        if (!in) throw ScriptError(path_ + ": cannot open the file");
        std::string line;
        std::vector<Token> tokens;
        while (std::getline(in, line)) {
            ++line_;
            if (auto error = tokenizeLine(line, tokens)) fail(*error);
            if (!tokens.empty()) statement(tokens);
        }
        // line_ still holds the last line read, so the fault is reported at the end of the file
        // and not at the line that opened the block.
        if (block_ != Block::None) fail("the file ends inside a block (no \"end\")");
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw ScriptError(path_ + ":" + std::to_string(line_) + ": " + message);
    }

    void statement(const std::vector<Token>& t) {
        // Tested before the block is looked at, so a bare "end" closes whatever is open. A quoted
        // "end" is not the keyword and still reaches the handler, for example as the source text
        // of a translate line.
        if (isWord(t[0], "end")) return endBlock(t);
        switch (block_) {
            case Block::None: return topLevel(t);
            case Block::Strings: return stringLine(t);
            case Block::Dialog: return dialogLine(t);
            case Block::Translate: return translateLine(t);
        }
    }

    static bool isWord(const Token& token, const char* word) { return !token.quoted && token.value == word; }

    void expectCount(const std::vector<Token>& t, size_t count, const char* form) const {
        if (t.size() != count) fail(std::string("expected: ") + form);
    }

    const std::string& word(const Token& token, const char* what) const {
        if (token.quoted) fail(std::string("expected ") + what + ", found a quoted text");
        return token.value;
    }

    // Reads a decimal or 0x-prefixed word with an optional minus sign and demands that it lies
    // within min and max, both inclusive. The sign is taken off first so that it can stand before
    // the prefix: "-0x10" leaves "0x10", then "10" in base 16, giving 16 and finally -16. Callers
    // rely on the range check when they cast the result to a narrower type.
    int64_t number(const Token& token, int64_t min, int64_t max, const char* what) const {
        const std::string& text = word(token, what);
        bool negative = !text.empty() && text[0] == '-';
        std::string digits = negative ? text.substr(1) : text;
        int base = 10;
        // from_chars does not accept a 0x prefix itself, so it is cut off here. A bare "0x" is too
        // short for this branch and fails below, where decimal parsing stops at the x.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            digits = digits.substr(2);
            base = 16;
        }
        int64_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        // Comparing end with the end of the word refuses trailing characters such as "12px"; a
        // value too large for 64 bits arrives here as an error code.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
            fail(std::string("expected a number for ") + what + ", found \"" + text + "\"");
        if (negative) value = -value;
        if (value < min || value > max)
            fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(min) +
                 " to " + std::to_string(max));
        return value;
    }

    int16_t coordinate(const Token& token, const char* what) const {
        return static_cast<int16_t>(number(token, -32768, 32767, what));
    }

    // Each quoted piece is decoded by itself, so a UTF-8 sequence may not be split between two
    // pieces of a joined text.
    std::u16string text(const Token& token, const char* what) const {
        if (!token.quoted) fail(std::string("expected a quoted text for ") + what);
        auto decoded = utf16FromUtf8(token.value);
        if (!decoded) fail(std::string("the text of ") + what + " is not UTF-8");
        return *decoded;
    }

    // One text written as one or more quoted pieces, from token `first` to the end of the line.
    std::u16string joinedText(const std::vector<Token>& t, size_t first, const char* what) const {
        if (first >= t.size()) fail(std::string("expected a quoted text for ") + what);
        std::u16string joined;
        for (size_t i = first; i < t.size(); ++i) joined += text(t[i], what);
        return joined;
    }

    void endBlock(const std::vector<Token>& t) {
        expectCount(t, 1, "end");
        if (block_ == Block::None) fail("\"end\" outside a block");
        // A dialog starts with a zero position and size, so the rect line is the one line that a
        // dialog block cannot leave out. Translate blocks are exempt, as their dialog already has
        // one.
        if (block_ == Block::Dialog && !dialogHasRect_) fail("the dialog has no rect line");
        block_ = Block::None;
    }

    // Which statements exist depends on the kind of file: strings opens in both, dialog and binary
    // need a resource file, translate needs a translation. A statement of the wrong kind falls
    // through to the fault at the end.
    void topLevel(const std::vector<Token>& t) {
        if (isWord(t[0], "strings")) {
            expectCount(t, 1, "strings");
            block_ = Block::Strings;
            return;
        }
        if (isWord(t[0], "dialog") && !translation_) return beginDialog(t);
        if (isWord(t[0], "binary") && !translation_) return binaryLine(t);
        if (isWord(t[0], "translate") && translation_) return beginTranslate(t);
        fail("unknown statement \"" + t[0].value + "\"" +
             (translation_ ? " (a translation holds strings and translate blocks)"
                           : " (expected strings, dialog or binary)"));
    }

    // In a resource file the id must be new; in a translation it must exist already, and its text
    // is replaced.
    void stringLine(const std::vector<Token>& t) {
        if (t.size() < 2) fail("expected: <id> \"text\"");
        auto id = static_cast<uint32_t>(number(t[0], 0, platform::kMaxResourceId, "string id"));
        std::u16string value = joinedText(t, 1, "the string");
        if (translation_) {
            auto existing = set_.strings.find(id);
            if (existing == set_.strings.end())
                fail("string " + std::to_string(id) + " is not defined by the module's resources");
            // The record covers the whole file, so a repeat in a second strings block is also
            // caught. A later translation file has its own record and may replace the same string
            // again.
            if (!translatedIds_.insert(id).second) fail("string " + std::to_string(id) + " is translated twice");
            existing->second = value;
            return;
        }
        // emplace leaves an existing entry untouched and reports false, which makes it both the
        // insertion and the duplicate test.
        if (!set_.strings.emplace(id, value).second) fail("string " + std::to_string(id) + " is defined twice");
    }

    // The pointer goes into the vector and is invalid after a dialog is added; whoever needs the
    // dialog beyond the current line keeps its index.
    DialogEntry* findDialog(const std::string& name) {
        for (auto& dialog : set_.dialogs)
            if (sameNameIgnoringCase(dialog.name, name)) return &dialog;
        return nullptr;
    }

    // The dialog enters the set at once, with default style and no controls, and the following
    // lines fill it in place. The rect flag and the used control ids belong to one dialog, so they
    // are reset here; the same control id may appear in different dialogs.
    void beginDialog(const std::vector<Token>& t) {
        expectCount(t, 2, "dialog <NAME>");
        const std::string& name = word(t[1], "a dialog name");
        if (!isName(name)) fail("\"" + name + "\" is not a dialog name (letters, digits and _)");
        if (findDialog(name)) fail("dialog " + name + " is defined twice");
        DialogEntry dialog;
        dialog.name = name;
        dialog.style = defaultDialogStyle();
        set_.dialogs.push_back(std::move(dialog));
        dialogIndex_ = set_.dialogs.size() - 1;
        dialogHasRect_ = false;
        controlIds_.clear();
        block_ = Block::Dialog;
    }

    // Meaningful only inside a dialog or translate block, since both openers set dialogIndex_.
    DialogEntry& currentDialog() { return set_.dialogs[dialogIndex_]; }

    void fontLine(const std::vector<Token>& t, DialogEntry& dialog) {
        expectCount(t, 3, "font <points> \"face\"");
        dialog.fontPoints = static_cast<uint16_t>(number(t[1], 1, 255, "font size"));
        dialog.fontName = text(t[2], "the font face");
        // The flag tells that the template carries a font; a translation that gives a font to a
        // dialog without one therefore sets it too.
        dialog.style |= platform::DS_SETFONT;
    }

    // The caption and font lines, which dialog and translate blocks share; false for other lines.
    bool captionOrFontLine(const std::vector<Token>& t, DialogEntry& dialog) {
        if (isWord(t[0], "font")) {
            fontLine(t, dialog);
            return true;
        }
        if (!isWord(t[0], "caption")) return false;
        expectCount(t, 2, "caption \"text\"");
        dialog.caption = text(t[1], "the caption");
        return true;
    }

    void dialogLine(const std::vector<Token>& t) {
        DialogEntry& dialog = currentDialog();
        if (captionOrFontLine(t, dialog)) return;
        if (isWord(t[0], "rect")) {
            expectCount(t, 5, "rect <x> <y> <width> <height>");
            dialog.x = coordinate(t[1], "x");
            dialog.y = coordinate(t[2], "y");
            dialog.width = coordinate(t[3], "width");
            dialog.height = coordinate(t[4], "height");
            dialogHasRect_ = true;
            return;
        }
        // Whatever is not a caption, font or rect line has to start with a control kind;
        // controlLine reports anything else as unknown.
        controlLine(t, dialog);
    }

    // The first seven tokens are fixed and the rest are style words. Controls are appended in file
    // order, and the generated table keeps that order.
    void controlLine(const std::vector<Token>& t, DialogEntry& dialog) {
        auto kind = t[0].quoted ? std::nullopt : controlKindOfWord(t[0].value);
        if (!kind) fail("unknown dialog line \"" + t[0].value + "\"");
        if (t.size() < 7) fail("expected: <kind> <id> \"text\" <x> <y> <width> <height> [style words]");
        ControlEntry control;
        control.kind = *kind;
        control.id = static_cast<int32_t>(number(t[1], platform::IDC_STATIC, 32767, "control id"));
        // IDC_STATIC is the shared id of controls that need no id of their own, so it may repeat;
        // other ids must be unique within the dialog.
        if (control.id != platform::IDC_STATIC && !controlIds_.insert(control.id).second)
            fail("control id " + std::to_string(control.id) + " is used twice in the dialog");
        control.text = text(t[2], "the control");
        control.x = coordinate(t[3], "x");
        control.y = coordinate(t[4], "y");
        control.width = coordinate(t[5], "width");
        control.height = coordinate(t[6], "height");
        control.style = defaultControlStyle(*kind);
        // Style words add bits to the defaults of the kind and cannot take any away, so their
        // order and repetition make no difference.
        for (size_t i = 7; i < t.size(); ++i) {
            auto bits = controlStyleOfWord(*kind, word(t[i], "a style word"));
            if (!bits) fail("style word \"" + t[i].value + "\" does not apply to control kind " + t[0].value);
            control.style |= *bits;
        }
        dialog.controls.push_back(std::move(control));
    }

    // Fills either typeNumber or typeName and leaves the other at its default. Number 0 is refused
    // because it marks a named type.
    void binaryType(const Token& token, BinaryEntry& entry) const {
        const std::string& type = word(token, "a resource type");
        if (!type.empty() && std::isdigit(static_cast<unsigned char>(type[0]))) {
            entry.typeNumber = static_cast<uint32_t>(number(token, 1, platform::kMaxResourceId, "resource type"));
            return;
        }
        if (!isName(type)) fail("\"" + type + "\" is not a resource type (a number or a name)");
        entry.typeName = type;
        // Stored in upper case so that the exact comparison in binaryLine treats "wave" and "WAVE"
        // as the same type.
        for (char& c : entry.typeName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }

    void binaryLine(const std::vector<Token>& t) {
        if (t.size() < 4) fail("expected: binary <type> <id> text \"...\" | binary <type> <id> bytes <hex>...");
        BinaryEntry entry;
        binaryType(t[1], entry);
        entry.id = static_cast<uint32_t>(number(t[2], 0, platform::kMaxResourceId, "resource id"));
        if (isWord(t[3], "text")) {
            if (t.size() < 5) fail("expected a quoted text after \"text\"");
            // The bytes of the quoted pieces are stored as they stand, one after another, without
            // the UTF-16 conversion that strings and dialog texts go through.
            for (size_t i = 4; i < t.size(); ++i) {
                if (!t[i].quoted) fail("expected a quoted text after \"text\"");
                entry.bytes.insert(entry.bytes.end(), t[i].value.begin(), t[i].value.end());
            }
        } else if (isWord(t[3], "bytes")) {
            for (size_t i = 4; i < t.size(); ++i) {
                // Bytes are written in hex without a prefix, so one is added to make number() read
                // base 16: "1F" becomes "0x1F" and gives 31, while "100" gives 256 and is refused.
                Token hex{false, "0x" + word(t[i], "a byte")};
                entry.bytes.push_back(static_cast<uint8_t>(number(hex, 0, 255, "byte")));
            }
        } else {
            fail("expected \"text\" or \"bytes\" after the resource id");
        }
        // Type and id together identify a resource; the same id under another type is allowed.
        for (const auto& other : set_.binaries)
            if (other.typeNumber == entry.typeNumber && other.typeName == entry.typeName && other.id == entry.id)
                fail("binary resource " + std::to_string(entry.id) + " of this type is defined twice");
        set_.binaries.push_back(std::move(entry));
    }

    void beginTranslate(const std::vector<Token>& t) {
        expectCount(t, 2, "translate <DIALOG NAME>");
        DialogEntry* dialog = findDialog(word(t[1], "a dialog name"));
        if (!dialog) fail("dialog " + t[1].value + " is not defined by the module's resources");
        // Turns the pointer into an index, the form in which currentDialog() finds the dialog for
        // the lines that follow.
        dialogIndex_ = static_cast<size_t>(dialog - set_.dialogs.data());
        translatedControls_.clear();
        block_ = Block::Translate;
    }

    // "source" -> "translation": every control whose text is the source gets the translation; a
    // control is translated once, so one line's translation never feeds the next line.
    void translateLine(const std::vector<Token>& t) {
        DialogEntry& dialog = currentDialog();
        if (captionOrFontLine(t, dialog)) return;
        if (t.size() != 3 || !t[0].quoted || !isWord(t[1], "->") || !t[2].quoted)
            fail("expected: caption \"text\" | font <points> \"face\" | \"source\" -> \"translation\"");
        std::u16string source = text(t[0], "the source text");
        std::u16string target = text(t[2], "the translation");
        bool matched = false;
        for (size_t i = 0; i < dialog.controls.size(); ++i) {
            ControlEntry& control = dialog.controls[i];
            // With controls "A" and "B", the line "A" -> "B" changes the first one and marks it; a
            // following "B" -> "C" then skips it and changes only the second.
            if (control.text != source || translatedControls_.count(i) != 0) continue;
            control.text = target;
            translatedControls_.insert(i);
            matched = true;
        }
        // Also reached when every control with this text was already translated in the block, so a
        // source line that has no effect is a fault.
        if (!matched) fail("no control of " + dialog.name + " has the text \"" + t[0].value + "\"");
    }

    std::string path_;
    ResourceSet& set_;
    bool translation_;
    int line_ = 0;
    Block block_ = Block::None;
    // An index and not a pointer, because adding a dialog may move the vector's elements.
    size_t dialogIndex_ = 0;
    bool dialogHasRect_ = false;
    std::set<int32_t> controlIds_;
    std::set<uint32_t> translatedIds_;     // strings this translation file has replaced
    std::set<size_t> translatedControls_;  // controls the current translate block has replaced
};

}  // namespace

void readResourceFile(const std::string& path, ResourceSet& set) { FileReader(path, set, false).read(); }

void readTranslationFile(const std::string& path, ResourceSet& set) { FileReader(path, set, true).read(); }

}  // namespace rescompile
