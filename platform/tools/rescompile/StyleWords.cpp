// StyleWords.cpp - the words of the resource text format for control kinds and styles, mapped to
// the style bits that the dialog runner and its front ends read.
#include "StyleWords.h"

#include <iterator>

#include "platform/WindowMessages.h"

namespace rescompile {

using platform::ControlKind;
using namespace platform;

namespace {

// Translates the words of control lines into control kinds and style bits by searching two
// constant tables from the top. The kind word is looked up first; the kind it yields then selects
// the default bits and decides which style words are valid. Matching is exact and case-sensitive,
// and an unknown word gives an empty optional, which leaves it to the caller to report the fault.
struct KindWord {
    const char* word;
    ControlKind kind;
    uint32_t style;  // the kind's own bits before any style word
};

// Searched by word and also by kind, so each kind should have a single row: a second one would
// have its bits ignored by defaultControlStyle.
const KindWord kKindWords[] = {
    {"label", ControlKind::Label, WS_GROUP},
    {"group", ControlKind::GroupBox, BS_GROUPBOX},
    {"edit", ControlKind::Edit, WS_TABSTOP},
    {"combo", ControlKind::ComboBox, WS_TABSTOP},
    {"list", ControlKind::ListBox, WS_TABSTOP},
    {"check", ControlKind::CheckBox, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"button", ControlKind::PushButton, BS_PUSHBUTTON | WS_TABSTOP},
};

// A style word and the kinds it applies to; `anyKind` words apply to every control.
struct StyleWord {
    const char* word;
    bool anyKind;
    ControlKind kind;
    uint32_t bits;
};

// A word may have one row per kind with different bits: "sort" gives CBS_SORT for a combo and
// LBS_SORT for a list. In the rows that apply to every kind, the Label entry is just a filler that
// the lookup does not consult.
const StyleWord kStyleWords[] = {
    {"tabstop", true, ControlKind::Label, WS_TABSTOP},
    {"group", true, ControlKind::Label, WS_GROUP},
    {"disabled", true, ControlKind::Label, WS_DISABLED},
    {"border", true, ControlKind::Label, WS_BORDER},
    {"vscroll", true, ControlKind::Label, WS_VSCROLL},
    {"hscroll", true, ControlKind::Label, WS_HSCROLL},
    {"center", false, ControlKind::Label, SS_CENTER},
    {"right", false, ControlKind::Label, SS_RIGHT},
    {"autohscroll", false, ControlKind::Edit, ES_AUTOHSCROLL},
    {"password", false, ControlKind::Edit, ES_PASSWORD},
    {"readonly", false, ControlKind::Edit, ES_READONLY},
    {"dropdown", false, ControlKind::ComboBox, CBS_DROPDOWN},
    {"dropdownlist", false, ControlKind::ComboBox, CBS_DROPDOWNLIST},
    {"autohscroll", false, ControlKind::ComboBox, CBS_AUTOHSCROLL},
    {"sort", false, ControlKind::ComboBox, CBS_SORT},
    {"notify", false, ControlKind::ListBox, LBS_NOTIFY},
    {"sort", false, ControlKind::ListBox, LBS_SORT},
    {"usetabstops", false, ControlKind::ListBox, LBS_USETABSTOPS},
    {"notify", false, ControlKind::CheckBox, BS_NOTIFY},
    {"notify", false, ControlKind::PushButton, BS_NOTIFY},
    {"default", false, ControlKind::PushButton, BS_DEFPUSHBUTTON},
};

}  // namespace

std::optional<ControlKind> controlKindOfWord(const std::string& word) {
    for (const auto& entry : kKindWords)
        if (word == entry.word) return entry.kind;
    return std::nullopt;
}

// Every control is a visible child window, whatever its kind. A "check" thus starts as WS_CHILD,
// WS_VISIBLE, BS_AUTOCHECKBOX and WS_TABSTOP combined.
uint32_t defaultControlStyle(ControlKind kind) {
    for (const auto& entry : kKindWords)
        if (entry.kind == kind) return WS_CHILD | WS_VISIBLE | entry.style;
    return WS_CHILD | WS_VISIBLE;
}

std::optional<uint32_t> controlStyleOfWord(ControlKind kind, const std::string& word) {
    // A row with the right word but another kind is passed over and the search goes on, so "sort"
    // on a list goes past the combo row.
    for (const auto& entry : kStyleWords)
        if (word == entry.word && (entry.anyKind || entry.kind == kind)) return entry.bits;
    return std::nullopt;
}

uint32_t defaultDialogStyle() { return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME; }

}  // namespace rescompile
