// FrontEnd.cpp - the process's one dialog front end, and the buttons of a message box request.
#include <atomic>

#include "platform/DialogFrontEnd.h"

namespace platform {

namespace {

std::atomic<DialogFrontEnd*> g_frontEnd{nullptr};

}  // namespace

DialogFrontEnd::~DialogFrontEnd() = default;

DialogFrontEnd* setDialogFrontEnd(DialogFrontEnd* frontEnd) { return g_frontEnd.exchange(frontEnd); }

DialogFrontEnd* dialogFrontEnd() { return g_frontEnd.load(); }

std::vector<int> MessageBoxRequest::buttons() const {
    switch (style & MB_TYPEMASK) {
        case MB_OK: return {IDOK};
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        default: return {};
    }
}

// MB_DEFBUTTON2 and 3 name the second and third button; one the box lacks means the first.
int MessageBoxRequest::defaultButton() const {
    std::vector<int> all = buttons();
    if (all.empty()) return 0;
    size_t index = (style & MB_DEFMASK) >> 8;
    return index < all.size() ? all[index] : all.front();
}

}  // namespace platform
