// DriverLanguages.h - the fixture of the tests that need the driver's strings: after the legacy
// attach routine, the German and Chinese language libraries lie in a folder of the test's own
// beside a copy of the driver's module, and the calling thread's language is English, served by
// the driver's own resources.
#pragma once

#include <memory>

#include "LanguageFolder.h"
#include "LegacyAttach.h"
#include "ScratchFolder.h"
#include "n3v/LanguageStore.h"
#include "n3v/ResDllCache.h"

namespace legacytest {

class DriverLanguagesTest : public LegacyAttachTest {
  protected:
    void SetUp() override {
        LegacyAttachTest::SetUp();
        if (HasFatalFailure()) return;
        languages_ = std::make_unique<LanguageFolder>(scratch_.path() / "driver");
        languages_->add("N4VSTde");
        languages_->add("N4VSTzh");
        g_resDllCache.Init(languages_->owner(), "N4VST");
        g_languageStore.SetLanguage("EN");
    }
    void TearDown() override {
        g_languageStore.SetLanguage("");
        g_resDllCache.Term();
        languages_.reset();
        LegacyAttachTest::TearDown();
    }

    n3vtest::ScratchFolder scratch_;
    std::unique_ptr<LanguageFolder> languages_;
};

}  // namespace legacytest
