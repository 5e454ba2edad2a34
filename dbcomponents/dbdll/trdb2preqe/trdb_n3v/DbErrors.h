// DbErrors.h - legacy statuses as Db error codes, and the error records that carry the legacy
// driver's message to the host.
#pragma once

#include "DbInterface.h"
#include "morlib/SWCharString.h"
#include "olddb/LegacyTypes.h"

// The Db error code of any legacy status.
DbError ToDbErrorCode(LegacyStatus status);

// A new record with `code` and a copy of `message` (null stays null) replaces whatever `*error`
// held (which is neither chained nor released); answers `code`, or 10 when the record cannot be
// allocated (*error then null). A null `error` gets no record. For refusals of the driver
// interface's own that carry a message.
DbError MakeDbErrorRecord(DbError code, const char16_t* message, ErrorInfoEntry** error);

// The Db error code of `status`. For a code other than 0, a new record with that code and a copy
// of `message` (null stays null) replaces whatever `*error` held (which is neither chained nor
// released); 10 when the record cannot be allocated, *error then null. A null `error` gets no
// record. `localeCode` is the message language; the message comes already made.
DbError MakeDbError(LegacyStatus status, const char16_t* message, ErrorInfoEntry** error,
                    const MorlibKQ500::SWCharString& localeCode);
