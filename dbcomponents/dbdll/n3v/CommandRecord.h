// CommandRecord.h - the one client command of a connection: every statement the connection sends
// goes through it, and the column readers take the current row's values from it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ClientContext.h"
#include "ConnectionOwner.h"
#include "halden/client.h"

class ConnectionRecord;

// Bytes of a column bound as text, terminator included.
inline constexpr int32_t kBoundTextBytes = 256;

// The result types at which a statement has reached its first result: rows, or its end.
inline bool IsFirstResultType(int32_t type) {
    return type == HAL_RESULT_ROWS || type == HAL_RESULT_DONE || type == HAL_RESULT_SUCCEEDED;
}

class CommandRecord {
  public:
    explicit CommandRecord(ConnectionOwner* owner) : owner_(owner) {}
    // Frees the kept text, then CmdDrop.
    ~CommandRecord();
    CommandRecord(const CommandRecord&) = delete;
    CommandRecord& operator=(const CommandRecord&) = delete;

    // Allocates the command handle on `connection` once; 1 when the command exists afterwards.
    int CmdAlloc(ConnectionRecord* connection);
    // Cancels everything on the command and drops it, then frees the kept text; 1 when there was
    // no command or the cancel and the drop both succeeded. The handle is cleared either way.
    int CmdDrop();
    // Keeps a copy of the text and sends it (CmdSend); 0 when no copy can be made.
    int CmdExecute(const char* sql, uint16_t asynchronous);
    // Sends the kept text as a language command: 1 when sent and a first result was reached
    // (asynchronous: when sent), else 0.
    int CmdSend(uint16_t asynchronous);

    // 1 with the rows read (0 at the end of the rows, the remaining results then read away), or
    // 0 on failure.
    int FetchRow(uint16_t* rowsRead);
    // Binds a column as NUL-terminated text of at most kBoundTextBytes bytes; 1 or 0.
    int BindString(uint16_t column, char* buffer);
    // Binds a column with the given client datatype; 1 or 0.
    int BindTyped(uint16_t column, void* buffer, int16_t datatype);
    // Clears every binding; 1 or 0.
    int ClearBindings();
    // The number of columns of the current result; 1 or 0.
    int GetColumnCount(uint32_t* count);
    // ct_describe of a 1-based column; 1 or 0.
    int DescribeColumn(int16_t column, HalDataFormat* format);

    // Column readers of the current row. Columns count from 1. Each answers 1 for a value read
    // and 0 for no value (nothing received: the caller marks the column null) or a failure.
    //
    // Text of at most `length` bytes with its terminator: binary as upper-case hexadecimal, dates
    // (datatypes 12, 13) as "yyyy/mm/dd hh:mm:ss", UTF-16 (datatype 25, with an owner token)
    // narrowed in the code page of the calling thread's language.
    int GetTextColumn(char* output, uint16_t column, int16_t datatype, uint16_t length);
    int ReadOneByteColumn(uint16_t column, void* value);
    int ReadTwoByteColumn(uint16_t column, void* value);
    int ReadFourByteColumn(uint16_t column, void* value);
    int ReadBigIntColumn(uint16_t column, void* value);
    int ReadUBigIntColumn(uint16_t column, void* value);
    // A number of datatype 6 to 10 or 14 to 17 as an 8-byte float in hundredths; 0.0 when there
    // is none. The last argument is not read.
    int ReadNumberColumn(uint16_t column, uint16_t datatype, double* value, uint32_t unused);
    // The next piece of a long value into `buffer`, which holds size + 2 bytes; a terminator
    // follows the piece. Other datatypes: at most `size` bytes, `*received` the bytes. UTF-16
    // long text (datatype 29) is narrowed in the code page of the calling thread's language: the
    // client library is asked only for as many UTF-16 units as their narrow text can take in
    // `size` bytes at the code page's longest character a unit, `*received` is the number of
    // UTF-16 units received, and a surrogate pair cut by the end of a full piece is held back for
    // the next piece of the column. LongChunkAsked() and LongChunkBytes() tell the rest.
    int ReadLongChunk(uint16_t column, uint16_t datatype, void* buffer, uint32_t* received,
                      uint32_t size);
    // The bytes the last ReadLongChunk asked the client library for: a value has ended with the
    // piece whose received length (twice the units, for UTF-16 long text) falls below it.
    uint32_t LongChunkAsked() const { return longChunkAsked_; }
    // The bytes of the piece the last ReadLongChunk left in the caller's buffer, terminator not
    // counted: the narrow text, for UTF-16 long text.
    uint32_t LongChunkBytes() const { return longChunkBytes_; }
    // A date (datatype 13 or 12) as its day number and, when wanted, the date taken apart.
    int ReadDateColumn(uint16_t column, uint16_t datatype, uint32_t* dayNumber,
                       HalDateRecord* date);
    // The same with the seconds of the day after the day number.
    int ReadDateTimeColumn(uint16_t column, uint16_t datatype, uint32_t* dayAndSeconds,
                           HalDateRecord* date);

    HalCommand* handle() const { return handle_; }
    const char* KeptText() const { return keptText_.get(); }
    // Frees the kept statement text.
    void ReleaseText() { keptText_.reset(); }
    // Keeps a copy of `text` in place of the kept text, to be sent by CmdSend; false, the kept
    // text unchanged, when no copy can be made.
    bool ReplaceText(const char* text);
    // A statement went out asynchronously and its outcome has not been collected yet: set when
    // ExecuteSql answers that it still runs, cleared when WaitForResults answers anything else,
    // by CmdDrop and by the next send. The kept text alone says nothing of it: every statement
    // leaves its text kept.
    bool StatementPending() const { return statementPending_; }
    void SetStatementPending(bool pending) { statementPending_ = pending; }
    ConnectionRecord* connection() const { return connection_; }
    ClientContext* clientContext() const { return clientContext_; }
    void SetClientContext(ClientContext* context) { clientContext_ = context; }
    ConnectionOwner* owner() const { return owner_; }
    uint16_t numericText() const { return numericText_; }
    void SetNumericText(uint16_t flag) { numericText_ = flag; }

  private:
    struct FreeText {
        void operator()(char* text) const { std::free(text); }
    };

    // The answer after the connection's pending check.
    int32_t checked(int32_t answer) const;
    // Reads ct_results until it answers something other than success.
    void drainResults();
    // ct_get_data of up to `size` bytes; the answer, with the bytes received in `*received`.
    int32_t getData(uint16_t column, void* buffer, int32_t size, int32_t* received);
    // A fixed-size value: 1 when bytes were received and the library delivered them.
    int readFixed(uint16_t column, void* value, int32_t size);
    // Reads and cracks a date; 1 when the crack succeeded.
    int crackDate(uint16_t column, uint16_t datatype, HalDateRecord& date);
    // cs_convert of a value of `datatype` into `destination`, described by the destination's
    // datatype, format, length and scale (also its precision); true when it converted.
    bool convert(int32_t datatype, const void* value, int32_t length, int32_t destinationType,
                 int32_t format, int32_t destinationLength, int32_t scale, void* destination);
    // An 8-byte float from a value of `datatype` through cs_convert.
    bool convertToFloat(int32_t datatype, const void* value, int32_t length, int32_t scale,
                        double& number);
    bool convertNumericText(int32_t datatype, const void* value, int32_t length, double& number);
    // ReadLongChunk of UTF-16 long text.
    int readUtf16Chunk(uint16_t column, char* buffer, uint32_t* received, uint32_t size);
    HalContext* context() const;

    HalCommand* handle_ = nullptr;
    std::unique_ptr<char, FreeText> keptText_;
    ConnectionRecord* connection_ = nullptr;
    ClientContext* clientContext_ = nullptr;
    ConnectionOwner* owner_ = nullptr;
    uint16_t numericText_ = 0;
    bool statementPending_ = false;
    uint32_t longChunkAsked_ = 0;
    uint32_t longChunkBytes_ = 0;
    // The first half of a surrogate pair that ended a full UTF-16 piece of `heldColumn_`, kept
    // for that column's next piece; 0 when none. A new row drops it.
    char16_t heldLead_ = 0;
    uint16_t heldColumn_ = 0;
    // The source and destination descriptions of convert, whose unused fields stay zero.
    HalDataFormat convertSource_{};
    HalDataFormat convertTarget_{};
};
