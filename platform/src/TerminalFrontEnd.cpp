// TerminalFrontEnd.cpp - dialogs and message boxes on a terminal: the controls listed with their
// ids, commands that type, press, check, open and pick, password entry without echo, and boxes
// answered by a button's number or name.
#include "platform/TerminalFrontEnd.h"

#include <cctype>
#include <memory>
#include <sstream>
#include <vector>

#include "TerminalInput.h"
#include "platform/CodePage.h"

namespace platform {

namespace {

constexpr const char kHelp[] =
    "commands: <id> <text> types a text (<id> alone asks for it, hidden for passwords);\n"
    "  press <id> | check <id> | open <id> | pick <id> <n> | focus <id> | show | ok | cancel\n";

std::string utf8(const std::u16string& text) { return wideToNarrow(kUtf8CodePage, text); }

// A label as it reads: '&' marks the mnemonic, "&&" is an '&'.
std::string withoutMnemonic(const std::u16string& text) {
    std::u16string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark and then copying whatever follows handles both cases: "Save && E&xit"
        // reads "Save & Exit". A single '&' at the very end has nothing to mark and is kept.
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return utf8(shown);
}

std::string controlLine(const ControlState& c) {
    std::ostringstream line;
    std::string state = c.enabled ? "" : " (disabled)";
    switch (c.kind) {
        case ControlKind::Label: line << "      " << withoutMnemonic(c.text); break;
        case ControlKind::GroupBox: line << "    -- " << withoutMnemonic(c.text) << " --"; break;
        case ControlKind::Edit:
            // A password shows one star for each UTF-16 unit, so its length is visible but its
            // text is not.
            line << "  [" << c.id << "] " << ((c.style & ES_PASSWORD) ? std::string(c.text.size(), '*') : utf8(c.text));
            break;
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
            line << "  [" << c.id << "] " << utf8(c.text) << "  {";
            // Items are numbered from 0, the same index that "pick" takes, and a star follows the
            // selected one: two items with the second selected read "{0 Red | 1* Blue}".
            for (size_t i = 0; i < c.items.size(); ++i)
                line << (i ? " | " : "") << i << (static_cast<int>(i) == c.selection ? "*" : "") << " " << utf8(c.items[i]);
            line << "}";
            break;
        case ControlKind::CheckBox:
            line << "  [" << c.id << "] [" << (c.checked ? 'x' : ' ') << "] " << withoutMnemonic(c.text);
            break;
        case ControlKind::PushButton: line << "  [" << c.id << "] <" << withoutMnemonic(c.text) << ">"; break;
    }
    return line.str() + state + "\n";
}


const char* buttonName(int button) {
    switch (button) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "Abort";
        case IDRETRY: return "Retry";
        case IDIGNORE: return "Ignore";
        case IDYES: return "Yes";
        case IDNO: return "No";
        default: return "?";
    }
}

std::string lowered(std::string text) {
    // The cast matters because tolower is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool parseNumber(const std::string& word, int& value) {
    if (word.empty()) return false;
    size_t used = 0;
    try {
        // stoi throws when there is no number or it does not fit an int; both count as "not a
        // number". It also stops quietly at the first other character, so "12ab" sets value to 12
        // and is refused only by the length check below.
        value = std::stoi(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size();
}

}  // namespace

// Both streams must exist for the front end to be interactive; runDialog and showMessageBox return
// early otherwise, so they never read from a null stream.
TerminalFrontEnd::TerminalFrontEnd(std::FILE* in, std::FILE* out, bool interactive)
    : in_(in), out_(out), interactive_(interactive && in != nullptr && out != nullptr) {}

// Dialogs are written to stderr, which keeps them out of whatever the program sends to standard
// output.
TerminalFrontEnd TerminalFrontEnd::forStandardStreams() { return TerminalFrontEnd(stdin, stderr, detail::standardInputIsTerminal()); }

void TerminalFrontEnd::write(const std::string& text) {
    if (out_ == nullptr) return;
    std::fputs(text.c_str(), out_);
    // Prompts end without a newline, so they must be flushed to appear before the read that waits
    // for the answer.
    std::fflush(out_);
}

// Answers false only when input ends with nothing read. An empty line is a success, and so is a
// last line that lacks its newline.
bool TerminalFrontEnd::readLine(std::string& line, bool hidden) {
    line.clear();
    std::unique_ptr<detail::HiddenInput> quiet;
    // The object lives until the function returns, so echo comes back on every way out.
    if (hidden) quiet = std::make_unique<detail::HiddenInput>(in_);
    int c = 0;
    while ((c = std::fgetc(in_)) != EOF && c != '\n') line += static_cast<char>(c);
    // With echo off the user's own Enter does not move the cursor, so the line is ended here.
    if (hidden) write("\n");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}

void TerminalFrontEnd::show(const RunningDialog& dialog) {
    std::string text = "== " + utf8(dialog.caption()) + " ==\n";
    for (const ControlState& c : dialog.controls())
        if (c.visible) text += controlLine(c);
    write(text);
}

// Carries out one line and answers whether it was done; runDialog reports a false. A line that
// starts with a number types into that control, and any other is a verb, matched without regard to
// case.
bool TerminalFrontEnd::command(RunningDialog& dialog, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::string rest;
    // Only the blanks before the text are skipped, so "101 John  Smith" types "John  Smith" with
    // both inner spaces.
    std::getline(words >> std::ws, rest);
    int id = 0;
    if (parseNumber(verb, id)) {
        bool password = false;
        for (const ControlState& c : dialog.controls())
            if (c.id == id) password = (c.kind == ControlKind::Edit && (c.style & ES_PASSWORD) != 0);
        // An id alone prompts for the text, with echo off for a password edit. Pressing Enter at
        // that prompt passes an empty text on to the dialog; end of input refuses the command.
        if (rest.empty()) {
            write(password ? "password: " : "text: ");
            if (!readLine(rest, password)) return false;
        }
        return dialog.type(id, narrowToWide(kUtf8CodePage, rest));
    }
    verb = lowered(verb);
    if (verb == "ok") return dialog.press(IDOK);
    if (verb == "cancel") return dialog.cancel();
    if (verb == "show" || verb == "help") {
        show(dialog);
        write(kHelp);
        return true;
    }
    std::istringstream arguments(rest);
    std::string first, second;
    arguments >> first >> second;
    int index = 0;
    // The remaining verbs all need a numeric id first, so "press ok" is refused here.
    if (!parseNumber(first, id)) return false;
    if (verb == "press" || verb == "check") return dialog.press(id);
    if (verb == "open") return dialog.dropDown(id);
    if (verb == "focus") return dialog.focus(id);
    if (verb == "pick" && parseNumber(second, index)) return dialog.choose(id, index);
    return false;
}

void TerminalFrontEnd::runDialog(RunningDialog& dialog) {
    // Without a terminal the dialog is left just as it came, not ended.
    if (!interactive_) return;
    show(dialog);
    write(kHelp);
    std::string line;
    // Each command may end the dialog, so that is checked again before the controls are redrawn. A
    // refused command leaves the dialog open and asks again.
    while (!dialog.hasEnded()) {
        write("> ");
        if (!readLine(line, false)) return;  // end of input: the dialog is cancelled
        if (line.empty()) continue;
        if (!command(dialog, line)) write("not done: " + line + " (type help)\n");
        else if (!dialog.hasEnded()) show(dialog);
    }
}

int TerminalFrontEnd::showMessageBox(const MessageBoxRequest& box) {
    // The default button is the answer whenever no other is chosen: when not interactive, at end
    // of input, on an empty line, and for a reply that fits no button.
    int fallback = box.defaultButton();
    if (!interactive_) return fallback;
    std::vector<int> buttons = box.buttons();
    std::string text = "== " + utf8(box.caption) + " ==\n" + utf8(box.text) + "\n";
    for (size_t i = 0; i < buttons.size(); ++i)
        text += "[" + std::to_string(i + 1) + "] " + buttonName(buttons[i]) + (buttons[i] == fallback ? " (default)" : "") + "  ";
    write(text + "\n? ");
    std::string line;
    if (!readLine(line, false) || line.empty()) return fallback;
    int number = 0;
    // Buttons are numbered from 1 on screen, so "2" picks buttons[1]. A number out of range falls
    // through to the name search.
    if (parseNumber(line, number) && number >= 1 && number <= static_cast<int>(buttons.size())) return buttons[number - 1];
    // Any beginning of a name will do, in either case: "c" picks Cancel. If several names fit, the
    // first in button order wins.
    for (int button : buttons)
        if (lowered(buttonName(button)).rfind(lowered(line), 0) == 0) return button;
    return fallback;
}

}  // namespace platform
