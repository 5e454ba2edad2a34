// ResourceTableTest.cpp - the compiled table of this program's own resources: strings found by
// id and cut to the caller's buffer as the resource loader does, dialog templates by name with
// their controls, binary resources by type and id, and a translation applied over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/Resources.h"
#include "platform/WindowMessages.h"

namespace {

using namespace platform;

// The lookups take a pointer to a table, which also lets the tests pass nullptr for no table.
const ResourceTable* ownTable() { return &N3VResourceTable; }

// Copies by the stored length, not up to a terminator, so a wrong length shows. The text
// "<missing>" keeps an absent string apart from an empty one such as string 2.
std::u16string whole(uint32_t id) {
    const ResourceString* s = findStringIn(ownTable(), id);
    return s != nullptr ? std::u16string(s->text, s->length) : u"<missing>";
}

TEST(ResourceTable, StringsAsWrittenInTheResourceFile) {
    struct Case {
        uint32_t id;
        std::u16string text;
    };
    // Lengths are in UTF-16 units: string 41 has four, two letters and a surrogate pair. Id 65535
    // is the largest the resource compiler accepts.
    const Case cases[] = {
        {1, u"Hello"},
        {2, u""},
        {7, u"Straße"},
        {8, u"two pieces"},
        {9, u"line one\nline two\t\"quoted\"\\"},
        {40, u"Grüße, 東京"},
        {41, u"ab\U0001F600"},
        {65535, u"last"},
    };
    for (const auto& c : cases) EXPECT_EQ(whole(c.id), c.text) << c.id;
    // Id 3 falls in the gap between 2 and 7, so a search that settles for a neighbour would fail
    // here.
    EXPECT_EQ(findStringIn(ownTable(), 3), nullptr);
    // One past the largest id; an id cut to 16 bits would turn into 0 here.
    EXPECT_EQ(findStringIn(ownTable(), 65536), nullptr);
    EXPECT_EQ(findStringIn(nullptr, 1), nullptr);
}

TEST(ResourceTable, LoadingCutsToTheBufferAndAnswersTheCount) {
    struct Case {
        uint32_t id;
        // The room offered to the loader in char16_t units, terminator included, whereas count
        // leaves the terminator out: "Hello" needs size 6 and answers 5.
        size_t size;
        size_t count;
        std::u16string text;
    };
    // For string 41 and size 4 there is room for three units, which would be a, b and half of the
    // pair. The half is dropped, so the answer is 2; size 5 holds the whole pair and answers 4.
    const Case cases[] = {
        {1, 6, 5, u"Hello"},   // exactly room for the text and its terminator
        {1, 64, 5, u"Hello"},
        {1, 3, 2, u"He"},      // cut: size - 1 units and the terminator
        {1, 1, 0, u""},        // room for the terminator only
        {41, 4, 2, u"ab"},     // a surrogate pair is never cut in half
        {41, 5, 4, u"ab\U0001F600"},
        {3, 8, 0, u""},        // missing: 0 and an empty text
        {2, 8, 0, u""},        // empty
    };
    for (const auto& c : cases) {
        // Must hold at least the largest size in the cases, which is 64.
        char16_t buffer[64];
        // With no zero in the buffer beforehand, the comparison below can match only if the loader
        // wrote the terminator itself, in the right position.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(loadStringFrom(ownTable(), c.id, buffer, c.size), c.count) << c.id << " into " << c.size;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id << " into " << c.size;
    }
}

TEST(ResourceTable, LoadingIntoNoBufferWritesNothing) {
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    // With size 0 not even a terminator fits, so the first unit must keep its mark.
    EXPECT_EQ(loadStringFrom(ownTable(), 1, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(loadStringFrom(ownTable(), 1, static_cast<char16_t*>(nullptr), 8), 0u);
    // A missing table still leaves a usable empty text when there is a buffer. This call comes
    // after the check for the untouched mark because it overwrites that unit.
    EXPECT_EQ(loadStringFrom(nullptr, 1, buffer, 4), 0u);
    EXPECT_EQ(buffer[0], u'\0');
}

TEST(ResourceTable, DialogTemplatesByNameWithoutRegardToCase) {
    const DialogTemplate* dialog = findDialogIn(ownTable(), "test_dlg");
    ASSERT_NE(dialog, nullptr);
    // The lookup ignores case, but the template keeps the spelling of its definition.
    EXPECT_STREQ(dialog->name, "TEST_DLG");
    EXPECT_EQ(std::u16string(dialog->caption), u"Test Dialog");
    EXPECT_EQ(std::u16string(dialog->fontName), u"Helv");
    EXPECT_EQ(dialog->fontPoints, 8);
    // Compares the whole value, so an extra style bit fails as well as a missing one.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ((std::vector<int>{dialog->x, dialog->y, dialog->width, dialog->height}),
              (std::vector<int>{10, 20, 200, 120}));
    // Stops the test on a wrong count, because the loop below indexes the template's controls up
    // to the size of the expected list.
    ASSERT_EQ(dialog->controlCount, 11u);

    struct ControlCase {
        int id;
        ControlKind kind;
        uint32_t style;
        std::u16string text;
    };
    // The bits shared by all the controls below; each row adds those of its kind and options.
    const uint32_t child = WS_CHILD | WS_VISIBLE;
    // The rows follow the order of the controls in the template, since they are paired by index
    // and not by id.
    const ControlCase controls[] = {
        {IDC_STATIC, ControlKind::Label, child | WS_GROUP, u"&Name:"},
        {101, ControlKind::Edit, child | WS_TABSTOP | ES_AUTOHSCROLL, u""},
        {102, ControlKind::ComboBox, child | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, u""},
        {103, ControlKind::ListBox, child | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL, u""},
        {104, ControlKind::CheckBox, child | WS_TABSTOP | BS_AUTOCHECKBOX, u"&Remember"},
        {105, ControlKind::PushButton, child | WS_TABSTOP | WS_DISABLED, u"&Apply"},
        {106, ControlKind::Edit, child | WS_TABSTOP | ES_PASSWORD, u""},
        {107, ControlKind::ComboBox, child | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, u""},
        {108, ControlKind::ListBox, child | WS_TABSTOP | LBS_SORT, u""},
        {IDOK, ControlKind::PushButton, child | WS_TABSTOP | BS_DEFPUSHBUTTON, u"OK"},
        {IDCANCEL, ControlKind::PushButton, child | WS_TABSTOP, u"Cancel"},
    };
    for (size_t i = 0; i < std::size(controls); ++i) {
        const ControlTemplate& t = dialog->controls[i];
        EXPECT_EQ(t.id, controls[i].id) << i;
        EXPECT_EQ(t.kind, controls[i].kind) << i;
        EXPECT_EQ(t.style, controls[i].style) << i;
        EXPECT_EQ(std::u16string(t.text), controls[i].text) << i;
    }
    // Index 1 is the edit control with id 101.
    const ControlTemplate& edit = dialog->controls[1];
    EXPECT_EQ((std::vector<int>{edit.x, edit.y, edit.width, edit.height}), (std::vector<int>{50, 6, 100, 12}));
    EXPECT_EQ(findDialogIn(ownTable(), "NO_SUCH_DLG"), nullptr);
    EXPECT_EQ(findDialogIn(ownTable(), nullptr), nullptr);
    // A dialog without controls is still found, and its caption is an empty text rather than a
    // null pointer, which the string built below could not take.
    const DialogTemplate* empty = findDialogIn(ownTable(), "EMPTY_DLG");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->controlCount, 0u);
    EXPECT_EQ(std::u16string(empty->caption), u"");
}

TEST(ResourceTable, BinaryResourcesByTypeAndId) {
    const BinaryResource* html = findBinaryIn(ownTable(), ResourceType::numbered(kHtmlResourceType), 5);
    ASSERT_NE(html, nullptr);
    // The length comes from size, not from a terminator. The é is stored as the two UTF-8 bytes C3
    // A9.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(html->bytes), html->size), "<p>caf\xC3\xA9</p>");
    const BinaryResource* blob = findBinaryIn(ownTable(), ResourceType::named("blob"), 5);
    ASSERT_NE(blob, nullptr);
    // The first byte is 0, so reading this as a terminated string would give nothing.
    EXPECT_EQ(std::vector<uint8_t>(blob->bytes, blob->bytes + blob->size), (std::vector<uint8_t>{0, 1, 0xFE, 0xFF}));
    // An empty resource is found with size 0, which differs from the nullptr given for an absent
    // one.
    const BinaryResource* empty = findBinaryIn(ownTable(), ResourceType::numbered(10), 6);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size, 0u);
    // Id 6 exists under type 10 only, so type and id must both match.
    EXPECT_EQ(findBinaryIn(ownTable(), ResourceType::numbered(kHtmlResourceType), 6), nullptr);
    EXPECT_EQ(findBinaryIn(ownTable(), ResourceType::named("HTML"), 5), nullptr);  // 23 is a number, not a name
    EXPECT_EQ(findBinaryIn(ownTable(), ResourceType::named(nullptr), 5), nullptr);
}

TEST(ResourceTable, ATranslationReplacesTextsOnceAndKeepsTheRest) {
    EXPECT_EQ(whole(10), u"übersetzt");
    const DialogTemplate* dialog = findDialogIn(ownTable(), "TRANSLATED_DLG");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(std::u16string(dialog->caption), u"Übersetzt");
    EXPECT_EQ(std::u16string(dialog->fontName), u"SimSun");
    EXPECT_EQ(dialog->fontPoints, 9);
    // Guards the three index accesses below.
    ASSERT_EQ(dialog->controlCount, 3u);
    // "One" -> "Two" then "Two" -> "Zwei": the first line's result is not translated again.
    EXPECT_EQ(std::u16string(dialog->controls[0].text), u"Two");
    EXPECT_EQ(std::u16string(dialog->controls[1].text), u"Zwei");
    EXPECT_EQ(std::u16string(dialog->controls[2].text), u"Two");
}

}  // namespace
