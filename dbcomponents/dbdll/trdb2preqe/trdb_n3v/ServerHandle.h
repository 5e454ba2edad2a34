// ServerHandle.h - the server handle a host logs on with: one connection of the legacy driver, the
// logon record that every catalog and query entry is handed, the language of the logon call, and
// whether a rowset is open on it.
#pragma once

#include <cstdint>

#include "DbInterface.h"
#include "morlib/SWCharString.h"
#include "olddb/LegacyLogonRecord.h"
#include "olddb/LegacyTypes.h"

class ConnectionRecord;
struct FieldList;
struct IndexList;
struct TableHandle;

// Clears the logon record's reserved words and sets its process handle; its texts and query
// options are left as they are.
void InitLegacyLogonRecord(LegacyLogonRecord* record);

// A handle is used by one thread at a time.
class DbServerHandle {
  public:
    // Not logged on: no connection, the record's texts empty with its query options {2, 0,
    // 65535}, no language, no rowset.
    DbServerHandle();
    // Logs the connection off when there is one.
    virtual ~DbServerHandle();
    DbServerHandle(const DbServerHandle&) = delete;
    DbServerHandle& operator=(const DbServerHandle&) = delete;

    // Logs off the connection the handle holds (none: nothing happens); the handle then holds
    // none.
    void logOff();

    // The logon trace of a call of `entryName` that answered `status`: the server, database and
    // user of the logon record, at level 10 for a success and 1 for a failure. The password is
    // never written.
    void traceLogon(const char16_t* entryName, const MorlibKQ500::SWCharString& password,
                    LegacyStatus status) const;

    // The table methods: each answers a legacy status, kLegacyNotSupported when its entry is
    // empty. Opens the table, view or stored procedure the TableInfo names (a procedure's name in
    // its "Proc(" form) on the handle's connection.
    LegacyStatus openTable(const TableInfo* table, TableHandle** handle, ErrorTextBuffer error);
    // Closes the table when the place holds one and clears it; kLegacyOk for nothing to close.
    LegacyStatus closeTable(TableHandle** handle, ErrorTextBuffer error);
    LegacyStatus describeTable(TableHandle* handle, FieldList** description, ErrorTextBuffer error);
    // Opens and describes; when the description fails the table is closed again and the
    // description's status answered.
    LegacyStatus openTableAndDescribe(const TableInfo* table, TableHandle** handle,
                                      FieldList** description, ErrorTextBuffer error);
    // Frees the description when the place holds one and clears it; kLegacyOk for nothing.
    LegacyStatus freeTableDescription(FieldList** description, ErrorTextBuffer error);
    // Frees the description, and once that succeeded closes the table.
    LegacyStatus closeTableAndDescription(TableHandle** handle, FieldList** description,
                                          ErrorTextBuffer error);
    LegacyStatus freeIndexList(IndexList** indexes, ErrorTextBuffer error);

    // The refusal of a call while a rowset is open on the handle: 303, with a record carrying
    // message 10010 in the handle's language (none when the record cannot be allocated).
    DbError refuseSecondCommand(ErrorInfoEntry** error) const;

    ConnectionRecord* connection() const { return connection_; }
    // Where the logon entry stores the new connection.
    ConnectionRecord** connectionPlace() { return &connection_; }
    // Forgets the connection without logging it off (the logon entry has destroyed it).
    void clearConnection() { connection_ = nullptr; }
    LegacyLogonRecord* logonRecord() { return &logonRecord_; }
    const LegacyLogonRecord* logonRecord() const { return &logonRecord_; }
    // The locale code of the last DbLogonServer on the handle, for the calls made with it.
    const MorlibKQ500::SWCharString& language() const { return language_; }
    void setLanguage(const MorlibKQ500::SWCharString& language) { language_ = language; }
    // Set while a rowset lives on the handle: one command runs on a connection at a time.
    bool rowsetOpen() const { return rowsetOpen_ != 0; }
    void setRowsetOpen(bool open) { rowsetOpen_ = open ? 1 : 0; }

  private:
    ConnectionRecord* connection_ = nullptr;
    LegacyLogonRecord logonRecord_;
    MorlibKQ500::SWCharString language_;
    uint8_t rowsetOpen_ = 0;
};
