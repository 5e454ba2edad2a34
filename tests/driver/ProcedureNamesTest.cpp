// ProcedureNamesTest.cpp - the "Proc(" form of stored-procedure names: found only on a character
// boundary of the narrow text's code page, and wrapped around names with one or two points.
#include "ProcedureNames.h"

#include <gtest/gtest.h>

#include <string>

#include "TextConversion.h"

namespace {

TEST(ProcedureNames, TheWrapperIsFoundOnlyWhereACharacterStarts) {
    const struct {
        uint32_t codePage;
        const char* name;
        ptrdiff_t position;  // -1: not found
    } cases[] = {
        {1252, "sales.dbo.Proc(getorders)", 10},
        {1252, "Proc(x)", 0},
        {1252, "sales.dbo.getorders", -1},
        {1252, "sales.dbo.proc(x)", -1},
        {1252, "Proc", -1},
        // 0x83 'P' is one character in 932, whose second byte only looks like the 'P'.
        {932, "\x83Proc(x)", -1},
        {1252, "\x83Proc(x)", 1},
        {932, "\x83\x40Proc(x)", 2},
    };
    for (const auto& c : cases) {
        const char* found = HasProcPrefix(c.name, c.codePage);
        EXPECT_EQ(found == nullptr ? -1 : found - c.name, c.position)
            << c.name << " in " << c.codePage;
    }
    EXPECT_EQ(HasProcPrefix(nullptr, 1252), nullptr);
}

TEST(ProcedureNames, NamesWithOneOrTwoPointsAreWrapped) {
    const struct {
        std::u16string name, wrapped;
    } cases[] = {
        {u"sales.dbo.getorders", u"sales.dbo.Proc(getorders)"},
        {u"dbo.getorders", u"dbo.Proc(getorders)"},
        {u"sales..getorders", u"sales..Proc(getorders)"},
        {u"getorders", u"getorders"},
        {u"a.b.c.d", u"a.b.c.d"},
        {u"销售.dbo.订单", u"销售.dbo.Proc(订单)"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapProcName(c.name), c.wrapped) << *NarrowText(c.name.c_str(), 65001);
}

}  // namespace
