// DescribeProbe.cpp - describes a table of a variable-binary and an integer column in a process
// of its own, through the client libraries that lie beside this copy of it: the column a legacy
// common-services library cannot convert is left out. Writes the library index the common-services
// loader found and the names of the fields described.
#include <cstdio>
#include <string>

#include "halden/control.h"
#include "n3v/ClientLoaders.h"
#include "n3v/ConnectionRecord.h"
#include "olddb/FieldList.h"
#include "olddb/LegacyEntryPoints.h"
#include "olddb/LegacyLogonRecord.h"
#include "olddb/TableHandle.h"
#include "platform/Module.h"

namespace {

constexpr const char* kServer = "probe";
constexpr const char* kDatabase = "sales";
constexpr const char* kUser = "report";
constexpr const char* kPassword = "probe pass";

// A control entry of the client library the loader bound: the probe links none of its own.
template <typename Entry>
Entry control(Entry, const char* name) {
    platform::ModuleHandle client =
        platform::moduleOfAddress(reinterpret_cast<const void*>(g_halCTDll.ct_init));
    return reinterpret_cast<Entry>(platform::bindSymbol(client, name));
}

#define CONTROL(name) control(&name, #name)

bool makeServer(const std::string& folder) {
    const std::string interfaces = folder + "/interfaces";
    if (std::FILE* file = std::fopen(interfaces.c_str(), "w")) std::fclose(file);
    CONTROL(hal_ctl_set_interfaces_file)(interfaces.c_str());
    char error[512] = {};
    return CONTROL(hal_ctl_create_server)(kServer, (folder + "/server").c_str()) == 1 &&
           CONTROL(hal_ctl_create_database)(kServer, kDatabase) == 1 &&
           CONTROL(hal_ctl_add_login)(kServer, kUser, kPassword, kDatabase) == 1 &&
           CONTROL(hal_ctl_run_sql)(kServer, kDatabase,
                                    "create table mixed (vb varbinary(8), n int)", error,
                                    sizeof error) == 1 &&
           CONTROL(hal_ctl_grant_all_to_public)(kServer, kDatabase) == 1;
}

void describe() {
    char16_t error[kErrorTextChars] = {};
    ConnectionRecord connection(CreateConnectionOwner("", nullptr));
    if (connection.AllocConnection() != 1 ||
        connection.SetLogonStrings(kServer, kDatabase, kUser, kPassword) != kLegacyOk ||
        connection.ConnectServer(connection.LogonStrings(), error) != kLegacyOk) {
        std::printf("not connected\n");
        return;
    }
    connection.Command().SetClientContext(&connection.Context());
    connection.CmdAlloc();

    LegacyLogonRecord logon{};
    logon.queryOptionsRecord = kDefaultQueryOptions;
    logon.queryOptions = &logon.queryOptionsRecord;
    char empty[] = "";
    char* text[1] = {empty};
    uint16_t opened = 0;
    TableHandle* table = nullptr;
    FieldList* list = nullptr;
    SQLOpenTable(&connection, &logon, "mixed", kTableKindTable, text, &opened, &table, error);
    std::printf("describe %u\n", SQLDescribeTable(table, 1, &list, error));
    for (uint16_t i = 0; list != nullptr && i < list->fieldCount; ++i) {
        const FieldDescription field = list->fields[i];
        std::printf("field %s\n", field.name);
    }
    SQLFreeTableDescription(&list, error);
    SQLCloseTable(&connection, &table, error);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: legacy_describe_probe <folder for the server>\n");
        return 2;
    }
    platform::ModuleHandle program =
        platform::moduleOfAddress(reinterpret_cast<const void*>(&makeServer));
    if (LibMain(program, platform::kProcessAttach, nullptr) != 1) {
        std::printf("client libraries missing\n");
        return 0;
    }
    std::printf("cs index=%u\n", g_halCSDll.GetLibraryIndex());
    if (makeServer(argv[1]))
        describe();
    else
        std::printf("no server\n");
    LibMain(program, platform::kProcessDetach, nullptr);
    return 0;
}
