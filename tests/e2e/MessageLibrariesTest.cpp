// MessageLibrariesTest.cpp - the driver's own messages as a host meets them: a copy of the driver
// in a folder of the test's own, beside copies of the client libraries and of the message
// libraries a case chooses. A second query on a handle whose rowset is open is refused with the
// message in the handle's language (or its fall-back), and the message libraries live from the
// first DbInitialize to the last DbTerminate.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ResourceFolder.h"
#include "SampleSession.h"
#include "host/HostLogon.h"
#include "host/HostQuery.h"
#include "host/HostText.h"
#include "host/QueryArguments.h"
#include "platform/Module.h"
#include "platform/Resources.h"

namespace {

namespace fs = std::filesystem;

// The driver's message of a refused second command on a server handle.
constexpr uint32_t kOneCommandAtATime = 10010;
// The locale of DbInitialize: the handles' own locales choose the messages' language.
constexpr const char16_t* kStartLocale = u"EN";

const std::vector<std::string> kOrderIds = {"--table", "sales.dbo.orders=orders", "--field",
                                            "orders.id"};

// Whether a load other than one of the caller's holds the module at `path`: a load is added and
// dropped again, and the module stays in the process only while another load holds it.
bool heldByAnotherLoad(const std::string& path) {
    platform::ModuleHandle module = platform::loadLibrary(path.c_str());
    if (module == nullptr) return false;
    platform::freeLibrary(module);
    return !platform::moduleFileName(module).empty();
}

// String `id` of the module at `path`, whole, as UTF-8; empty when it is missing.
std::string libraryText(const std::string& path, uint32_t id) {
    platform::ModuleHandle module = platform::loadLibrary(path.c_str());
    EXPECT_NE(module, nullptr) << path << ": " << platform::lastLoadError();
    size_t length = 0;
    const char16_t* text = platform::findString(module, id, &length);
    std::string copy = text != nullptr ? host::utf8(std::u16string(text, length).c_str()) : "";
    platform::freeLibrary(module);
    return copy;
}

// One logged-on server handle with its open rowset, closed and logged off again at the end.
struct OpenHandle {
    DbServerHandle* server = nullptr;
    DbRowsetHandle* rowset = nullptr;
};

class DriverMessages : public e2e::SampleSession {
  protected:
    // The message libraries the driver's folder holds.
    virtual std::vector<std::string> languages() const { return {"de", "en", "zh_CN"}; }

    // A copy of the driver beside copies of both client libraries and the chosen message
    // libraries.
    std::string driverFile() override {
        folder_ = std::make_unique<n3vtest::ResourceFolder>(scratch_.path() / "driver",
                                                            N3V_MESSAGE_LIBRARY_DIR, N3V_DRIVER);
        for (const std::string& language : languages()) folder_->addLanguage("TRDB_N3V", language);
        for (const char* file : {N3V_DRIVER, N3V_HALDEN_CS, N3V_HALDEN_CT})
            fs::copy_file(file, inFolder(file));
        return inFolder(N3V_DRIVER);
    }

    void SetUp() override {
        SampleSession::SetUp();
        if (HasFatalFailure()) return;
        // The driver connects through the copy of the client library, which is not the one this
        // program links: it is pointed at the test's server too.
        clientCopy_ = platform::loadLibrary(inFolder(N3V_HALDEN_CT).c_str());
        ASSERT_NE(clientCopy_, nullptr) << platform::lastLoadError();
        setInterfaces_ = reinterpret_cast<void (*)(const char*)>(
            platform::bindSymbol(clientCopy_, "hal_ctl_set_interfaces_file"));
        ASSERT_NE(setInterfaces_, nullptr);
        setInterfaces_(interfaces_.c_str());
        bind(logOn_, "DbLogonServer");
        bind(logOff_, "DbLogoffServer");
        bind(freeLogonInfo_, "DbFreeLogonInfo");
        bind(execute_, "DbExecuteQuery");
        bind(close_, "DbCloseRowset");
        host::QueryArguments parsed;
        std::string why;
        for (size_t i = 0; i < kOrderIds.size(); ++i)
            ASSERT_EQ(host::takeQueryArgument(kOrderIds, i, parsed, why), host::QueryTaken::Yes);
        query_ = std::make_unique<host::HostQuery>(parsed);
    }

    void TearDown() override {
        for (OpenHandle& handle : handles_) closeAndLogOff(handle);
        for (; started_ > 0; --started_) dbTerminate_(kStartLocale, nullptr);
        if (setInterfaces_ != nullptr) setInterfaces_(nullptr);
        if (clientCopy_ != nullptr) platform::freeLibrary(clientCopy_);
        SampleSession::TearDown();
    }

    template <typename Fn>
    void bind(Fn& slot, const char* name) {
        slot = entry<Fn>(name);
        ASSERT_NE(slot, nullptr) << name;
    }

    // The file `built` names, in the driver's folder.
    std::string inFolder(const char* built) const {
        return (fs::path(folder_->directory()) / fs::path(built).filename()).string();
    }
    // The driver's message library of `language`, by the name the driver loads it.
    std::string messageLibrary(const std::string& language) const {
        return folder_->directory() + "TRDB_N3V_res_" + language + ".dll";
    }

    void start() {
        const InitializeInfo init{sizeof(InitializeInfo), 0, 0};
        ASSERT_EQ(dbInitialize_(&init, kStartLocale, nullptr), kDbOk);
        ++started_;
    }
    void terminate() {
        ASSERT_EQ(dbTerminate_(kStartLocale, nullptr), kDbOk);
        --started_;
    }

    // A handle logged on with `locale`, its rowset open.
    OpenHandle& openHandle(const char16_t* locale) {
        OpenHandle& handle = handles_.emplace_back();
        host::HostLogon logon{{u"Server", u"sample"},
                              {u"User ID", u"report"},
                              {u"Password", host::utf16(e2e::kSamplePassword)}};
        const LogonOptions options{sizeof(LogonOptions), 0, 0};
        LogonInfo* used = nullptr;
        EXPECT_EQ(logOn_(logon.info(), &used, &options, 0, locale, &handle.server, nullptr),
                  kDbOk);
        freeLogonInfo_(used);
        const BuildOptions build{};
        EXPECT_EQ(execute_(handle.server, kQueryModeDefault, query_->description(), &build, 0, 0,
                           &handle.rowset, 0, nullptr),
                  kDbOk);
        EXPECT_NE(handle.rowset, nullptr);
        return handle;
    }

    // The message of a second query on the handle, as UTF-8, which must be refused with 303 and
    // leave the open rowset as it is.
    std::string refusalOfSecondQuery(OpenHandle& handle) {
        const BuildOptions build{};
        DbRowsetHandle* rowset = handle.rowset;
        ErrorInfoEntry* error = nullptr;
        EXPECT_EQ(execute_(handle.server, kQueryModeDefault, query_->description(), &build, 0, 0,
                           &rowset, 0, &error),
                  kDbCommandOpen);
        EXPECT_EQ(rowset, handle.rowset);
        if (error == nullptr) {
            ADD_FAILURE() << "no error record";
            return "";
        }
        EXPECT_EQ(error->code, kDbCommandOpen);
        std::string message = host::utf8(error->message != nullptr ? error->message : u"");
        dbFreeErrorInfo_(error);
        return message;
    }

    void closeAndLogOff(OpenHandle& handle) {
        if (handle.rowset != nullptr) {
            EXPECT_EQ(close_(handle.rowset, nullptr), kDbOk);
        }
        if (handle.server != nullptr) {
            EXPECT_EQ(logOff_(handle.server, nullptr), kDbOk);
        }
        handle = OpenHandle{};
    }
    void closeAll() {
        for (OpenHandle& handle : handles_) closeAndLogOff(handle);
        handles_.clear();
    }

    std::unique_ptr<n3vtest::ResourceFolder> folder_;
    platform::ModuleHandle clientCopy_ = nullptr;
    void (*setInterfaces_)(const char*) = nullptr;
    std::unique_ptr<host::HostQuery> query_;
    std::deque<OpenHandle> handles_;  // references stay valid as handles are added
    int started_ = 0;
    decltype(&DbLogonServer) logOn_ = nullptr;
    decltype(&DbLogoffServer) logOff_ = nullptr;
    decltype(&DbFreeLogonInfo) freeLogonInfo_ = nullptr;
    decltype(&DbExecuteQuery) execute_ = nullptr;
    decltype(&DbCloseRowset) close_ = nullptr;
};

// The libraries in the driver's folder, the handle's locale, and the library whose text the
// refusal carries (empty: the driver's own).
struct MessageCase {
    const char* name;
    std::vector<std::string> languages;
    const char16_t* locale;
    std::string library;
};

void PrintTo(const MessageCase& given, std::ostream* out) {
    *out << given.name;
}

class DriverMessagesByFolder : public DriverMessages,
                               public ::testing::WithParamInterface<MessageCase> {
  protected:
    std::vector<std::string> languages() const override { return GetParam().languages; }
};

TEST_P(DriverMessagesByFolder, SecondQueryIsRefusedInTheLanguageOfTheHandle) {
    const MessageCase& given = GetParam();
    ASSERT_NO_FATAL_FAILURE(start());
    OpenHandle& handle = openHandle(given.locale);
    ASSERT_NE(handle.rowset, nullptr);
    const std::string message = refusalOfSecondQuery(handle);
    const std::string library =
        given.library.empty() ? inFolder(N3V_DRIVER) : messageLibrary(given.library);
    const std::string expected = libraryText(library, kOneCommandAtATime);
    ASSERT_FALSE(expected.empty()) << library;
    EXPECT_EQ(message, expected);
    // The language is the one asked for: the German text is not the English one.
    if (given.library == "de") {
        EXPECT_NE(expected, libraryText(inFolder(N3V_DRIVER), kOneCommandAtATime));
    }
    closeAll();
    terminate();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DriverMessagesByFolder,
    ::testing::Values(MessageCase{"GermanForDE", {"de", "en", "zh_CN"}, u"DE", "de"},
                      MessageCase{"GermanForDeDE", {"de", "en", "zh_CN"}, u"de_DE", "de"},
                      MessageCase{"EnglishForEN", {"de", "en"}, u"EN", "en"},
                      MessageCase{"EnglishWithoutGermanForDE", {"en", "zh_CN"}, u"DE", "en"},
                      MessageCase{"EnglishWithoutGermanForDeDE", {"en", "zh_CN"}, u"de_DE", "en"},
                      MessageCase{"DriversOwnWithoutLibraries", {}, u"DE", ""}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

TEST_F(DriverMessages, MessageLibrariesLiveFromTheFirstInitializeToTheLastTerminate) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(start());
    OpenHandle& german = openHandle(u"DE");
    OpenHandle& english = openHandle(u"EN");
    ASSERT_TRUE(german.rowset != nullptr && english.rowset != nullptr);
    const std::string germanText = libraryText(messageLibrary("de"), kOneCommandAtATime);
    EXPECT_EQ(refusalOfSecondQuery(german), germanText);
    EXPECT_EQ(refusalOfSecondQuery(english), libraryText(messageLibrary("en"), kOneCommandAtATime));
    EXPECT_TRUE(heldByAnotherLoad(messageLibrary("de")));
    EXPECT_TRUE(heldByAnotherLoad(messageLibrary("en")));
    EXPECT_FALSE(heldByAnotherLoad(messageLibrary("zh_CN")));  // never asked for

    closeAll();
    terminate();  // not the last
    EXPECT_TRUE(heldByAnotherLoad(messageLibrary("de")));
    EXPECT_TRUE(heldByAnotherLoad(messageLibrary("en")));
    terminate();
    EXPECT_FALSE(heldByAnotherLoad(messageLibrary("de")));
    EXPECT_FALSE(heldByAnotherLoad(messageLibrary("en")));

    // The next start loads them again, and the messages come as before.
    ASSERT_NO_FATAL_FAILURE(start());
    OpenHandle& again = openHandle(u"de_DE");
    ASSERT_NE(again.rowset, nullptr);
    EXPECT_EQ(refusalOfSecondQuery(again), germanText);
    EXPECT_TRUE(heldByAnotherLoad(messageLibrary("de")));
    closeAll();
    terminate();
    EXPECT_FALSE(heldByAnotherLoad(messageLibrary("de")));
}

}  // namespace
