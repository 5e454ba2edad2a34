// MessageResourcesTest.cpp - the driver's message holder over a folder that stands for the
// driver's own (a copy of the resource tests' module with the message libraries a case chooses):
// the language of a locale code with its fall-backs, the cut at 255 characters, the module's
// folder, and the loads made while no holder exists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DriverState.h"
#include "LocaleScope.h"
#include "MessageResources.h"
#include "ResourceFolder.h"
#include "ScratchFolder.h"
#include "morlib/SResManager.h"

using MorlibKQ500::SWCharString;

namespace {

constexpr const char16_t* kCollection = u"TRDB_N3V";
const std::u16string kGerman = u"Es kann immer nur ein Befehl ausgeführt werden.";
const std::u16string kEnglish = u"Only one command can execute at a time.";
const std::u16string kModuleOwn = u"The module's own text.";

std::u16string text(const SWCharString& s) {
    return std::u16string(s.c_str(), s.getLength());
}

class MessageResourcesTest : public ::testing::Test {
  protected:
    // A driver folder with the message libraries of `languages`, and its holder opened.
    MessageResources& openHolder(const std::vector<const char*>& languages) {
        auto folder = std::make_unique<n3vtest::ResourceFolder>(
            scratch_.path() / ("driver" + std::to_string(folders_.size())), MESSAGE_LIBRARY_DIR,
            RESOURCE_TEST_MODULE);
        for (const char* language : languages) folder->addLanguage("TRDB_N3V", language);
        driver_ = folder->loadModule("libtrdb_n3v");
        folders_.push_back(std::move(folder));
        holders_.push_back(std::make_unique<MessageResources>());
        holders_.back()->init(SWCharString(kCollection), driver_);
        return *holders_.back();
    }

    std::u16string message(MessageResources& holder, uint32_t id, const char16_t* locale) {
        return text(holder.loadMessage(id, SWCharString(locale), true));
    }

    void TearDown() override {
        holders_.clear();  // before the folders, whose modules they name
        EXPECT_EQ(MorlibKQ500::g_pGlobalResManager.load(), nullptr);
    }

    n3vtest::ScratchFolder scratch_;
    std::vector<std::unique_ptr<n3vtest::ResourceFolder>> folders_;
    std::vector<std::unique_ptr<MessageResources>> holders_;
    platform::ModuleHandle driver_ = nullptr;
};

}  // namespace

TEST_F(MessageResourcesTest, MessageComesInTheLanguageOfTheLocaleCodeOrItsFallBack) {
    MessageResources& both = openHolder({"de", "en"});
    EXPECT_EQ(message(both, kMessageOneCommandAtATime, u"de_DE"), kGerman);
    EXPECT_EQ(message(both, kMessageOneCommandAtATime, u"DE"), kGerman);
    EXPECT_EQ(message(both, kMessageOneCommandAtATime, u""), kEnglish);
    EXPECT_EQ(message(both, kMessageOneCommandAtATime, u"en_US"), kEnglish);
    {
        LocaleScope german(1031);
        EXPECT_EQ(message(both, kMessageOneCommandAtATime, u"qq"), kGerman);  // an unknown code
    }
    MessageResources& english = openHolder({"en"});
    EXPECT_EQ(message(english, kMessageOneCommandAtATime, u"de_DE"), kEnglish);
    MessageResources& none = openHolder({});
    EXPECT_EQ(message(none, kMessageOneCommandAtATime, u"de_DE"), kModuleOwn);
    EXPECT_EQ(text(none.loadMessage(kMessageOneCommandAtATime, SWCharString(u"DE"), false)),
              kModuleOwn);  // through the collection's own string lookup
    EXPECT_EQ(message(none, 99, u"DE"), u"");
}

TEST_F(MessageResourcesTest, LongMessageIsCutTo255CharactersBetweenWholeCharacters) {
    MessageResources& holder = openHolder({});
    // 254 characters, then a surrogate pair that would end at 256.
    EXPECT_EQ(message(holder, kMessageCatalogNames, u""), std::u16string(254, u'x'));
}

TEST_F(MessageResourcesTest, TerminatedHolderLetsTheManagerGoAndLoadsNothing) {
    MessageResources& holder = openHolder({"de"});
    EXPECT_NE(MorlibKQ500::g_pGlobalResManager.load(), nullptr);
    holder.terminate();
    EXPECT_EQ(MorlibKQ500::g_pGlobalResManager.load(), nullptr);
    holder.terminate();  // a closed holder stays as it is
    EXPECT_EQ(message(holder, kMessageOneCommandAtATime, u"DE"), u"");
}

TEST_F(MessageResourcesTest, DriverMessageIsEmptyWhileThereIsNoHolder) {
    ASSERT_EQ(g_messageResources, nullptr);
    EXPECT_EQ(text(LoadDriverMessage(kMessageOneCommandAtATime, SWCharString(u"DE"))), u"");
    MessageResources& holder = openHolder({"de"});
    g_messageResources = &holder;
    std::u16string loaded = text(LoadDriverMessage(kMessageOneCommandAtATime, SWCharString(u"DE")));
    g_messageResources = nullptr;
    EXPECT_EQ(loaded, kGerman);
}

TEST_F(MessageResourcesTest, ModuleFolderIsTheFolderOfItsFile) {
    openHolder({});
    SWCharString folder(u"old");
    EXPECT_EQ(GetModuleFolder(driver_, folder), 0u);
    std::string expected = folders_.back()->directory();
    EXPECT_EQ(text(folder), std::u16string(expected.begin(), expected.end()));

    int notAModule = 0;
    EXPECT_EQ(GetModuleFolder(&notAModule, folder), kUnexpectedFailure);
    EXPECT_TRUE(folder.isEmpty());
}
