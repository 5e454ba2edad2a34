// LogonConversion.h - the host's logon properties and the legacy logon record: the keys of each
// field, the texts collected from the properties and written into the record, the properties the
// host gets back with the values the logon used, and the logon options of the legacy entry.
#pragma once

#include <array>
#include <cstdint>

#include "DbInterface.h"
#include "morlib/SWCharString.h"
#include "olddb/LegacyLogonRecord.h"

// The fields of a logon, in the order of the record, the password last.
enum class LogonField { ServerType, Server, Database, User, Password };
inline constexpr size_t kLogonFieldCount = 5;

// The UTF-16 value of each field, indexed by LogonField; empty where no property gave one.
using LogonTexts = std::array<MorlibKQ500::SWCharString, kLogonFieldCount>;

// The value of each field in the collection of `info` (none: all empty): for each property with
// a value text, in order, the field its name is a key of (without regard to case) takes the text,
// so a later property wins over an earlier one. A property without a value changes nothing.
LogonTexts CollectLogonTexts(const LogonInfo* info);

// Writes the collected server type, server, database and user into the record's fields, in the
// current code page, each cut between whole characters to its field; `*password` (may be null)
// gets the password. Nothing happens without an info, its collection or the record.
void ConvertToLegacyLogon(const LogonInfo* info, LegacyLogonRecord* record,
                          MorlibKQ500::SWCharString* password);

// Updates the host's copy `info` with the values the logon used: each non-empty text of the
// record (and the narrow `password`, when given and not empty) is appended under the key written
// back for its field, the password flagged kPropertyFlagPassword; then every property without a
// value, and every property of a field that a later one has too, is removed, so one property per
// field remains, the appended one. Throws std::bad_alloc when memory runs out.
void ConvertFromLegacyLogon(const LegacyLogonRecord* record, const char* password, LogonInfo* info);

// Fills the legacy options from the host's (null: they stay as they are, never prompting): the
// prompt mode follows the non-interactive flag, the asynchronous flag the host's word.
void FillLogonOptions(const LogonOptions* hostOptions, LegacyLogonOptions* options,
                      uint16_t nonInteractive);
