/* client.h - the Halden client libraries as their callers see them: handles, the data-format,
   message and date records, the answer codes and constants, and the ct_ and cs_ entry points. */
#ifndef HALDEN_CLIENT_H
#define HALDEN_CLIENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Handles. A context comes from the common-services library (cs_ctx_alloc) and is initialised by
   the client library (ct_init); connections belong to a context, commands to a connection. */
typedef struct HalContext HalContext;
typedef struct HalConnection HalConnection;
typedef struct HalCommand HalCommand;

/* Answers of every entry point. */
#define HAL_SUCCEED 1
#define HAL_FAIL 0
#define HAL_PENDING (-2)           /* asynchronous: the operation goes on; ct_poll reports it */
#define HAL_NOTHING_TO_REPORT (-3) /* ct_poll: no operation outstanding or completed */
#define HAL_BUSY (-4)              /* an earlier operation has not completed yet */
#define HAL_CANCELLED (-202)
#define HAL_ROW_CONVERSION_FAILED (-203) /* a row was fetched; a bound column did not convert */
#define HAL_END_OF_DATA (-204)           /* ct_fetch: no more rows; ct_get_data: the row is read */
#define HAL_END_OF_RESULTS (-205)
#define HAL_END_OF_COLUMN (-206) /* ct_get_data: the column is read to its end */
#define HAL_TIMED_OUT (-208)     /* ct_poll */

/* Result types of ct_results. */
#define HAL_RESULT_ROWS 4040
#define HAL_RESULT_CURSOR 4041
#define HAL_RESULT_PARAMETERS 4042
#define HAL_RESULT_STATUS 4043
#define HAL_RESULT_MESSAGE 4044
#define HAL_RESULT_COMPUTE 4045
#define HAL_RESULT_DONE 4046
#define HAL_RESULT_SUCCEEDED 4047
#define HAL_RESULT_FAILED 4048

/* Placeholders for arguments and lengths. */
#define HAL_UNUSED (-99999) /* also the result length of a failed cs_convert */
#define HAL_NUL_TERMINATED (-9)
#define HAL_NO_TIME_LIMIT (-9999)

/* Library versions asked for by cs_ctx_alloc and ct_init. */
#define HAL_VERSION_CURRENT 15000
#define HAL_VERSION_EARLIER 112

/* ct_con_props and ct_options actions. */
#define HAL_ACTION_SET 34

/* Connection properties (ct_con_props). */
#define HAL_PROP_USER 9100            /* text */
#define HAL_PROP_PASSWORD 9101        /* text */
#define HAL_PROP_NETWORK_IO 9110      /* int32: HAL_IO_SYNCHRONOUS or HAL_IO_ASYNCHRONOUS */
#define HAL_PROP_POLL_SUPPRESSED 9133 /* int32: 0 lets ct_poll report completions */
#define HAL_IO_SYNCHRONOUS 8111
#define HAL_IO_ASYNCHRONOUS 8113

/* Options (ct_options). */
#define HAL_OPT_ROW_COUNT 5005 /* int32: at most this many rows a result; 0 no limit */

/* ct_diag operations and message types. Message indexes count from 1. */
#define HAL_DIAG_GET 33
#define HAL_DIAG_CLEAR 35
#define HAL_DIAG_INLINE 36 /* start keeping messages for ct_diag */
#define HAL_DIAG_COUNT 37
#define HAL_MESSAGE_CLIENT 4700
#define HAL_MESSAGE_SERVER 4701

/* ct_cancel kinds, ct_exit and ct_close options. */
#define HAL_CANCEL_ALL 6001
#define HAL_CANCEL_ATTENTION 6002
#define HAL_EXIT_FORCED 300
#define HAL_CLOSE_FORCED 301

/* ct_command types and ct_res_info kinds. */
#define HAL_LANGUAGE_COMMAND 148
#define HAL_INFO_COLUMN_COUNT 803

/* What ct_poll reports as the completed operation. */
#define HAL_COMPLETED_SEND 1
#define HAL_COMPLETED_RESULTS 2
#define HAL_COMPLETED_FETCH 3

/* Datatypes of a data-format record. */
#define HAL_DT_CHAR 0
#define HAL_DT_BINARY 1
#define HAL_DT_VARBINARY 3
#define HAL_DT_TEXT 4           /* long text */
#define HAL_DT_IMAGE 5          /* long binary */
#define HAL_DT_TINYINT 6        /* unsigned 1 byte */
#define HAL_DT_SMALLINT 7       /* 2 bytes */
#define HAL_DT_INT 8            /* 4 bytes */
#define HAL_DT_REAL 9           /* 4-byte float */
#define HAL_DT_FLOAT 10         /* 8-byte float */
#define HAL_DT_BIT 11           /* 1 byte, 0 or 1 */
#define HAL_DT_DATETIME 12      /* HalDateTime */
#define HAL_DT_SMALLDATETIME 13 /* HalSmallDateTime */
#define HAL_DT_MONEY 14         /* HalMoney */
#define HAL_DT_SMALLMONEY 15    /* HalSmallMoney */
#define HAL_DT_NUMERIC 16       /* HalNumeric */
#define HAL_DT_DECIMAL 17       /* HalNumeric */
#define HAL_DT_VARCHAR 18
#define HAL_DT_LONGBINARY 19
#define HAL_DT_SENSITIVITY 21 /* a row's security sensitivity label */
#define HAL_DT_BOUNDARY 22    /* a row's security boundary label */
#define HAL_DT_UNICHAR 25 /* UTF-16 text, little-endian units */
#define HAL_DT_UNITEXT 29 /* long UTF-16 text */
#define HAL_DT_BIGINT 30  /* 8 bytes */
#define HAL_DT_UBIGINT 33 /* unsigned 8 bytes */

/* Formats of a data-format record. */
#define HAL_FMT_DEFAULT 0
#define HAL_FMT_NUL_TERMINATED 1

/* Scale and precision placeholders of a conversion's destination. */
#define HAL_PRECISION_DEFAULT 77          /* numeric: precision 18, scale 0 */
#define HAL_PRECISION_FROM_SOURCE (-2562) /* numeric: the source's precision and scale */

#define HAL_MAX_NAME 256
#define HAL_MAX_MESSAGE 1024

/* Describes a value: a result column (ct_describe), a binding (ct_bind) or a conversion side
   (cs_convert). maxLength is the value's length in bytes, or the buffer's for a destination. */
typedef struct HalDataFormat {
    char name[HAL_MAX_NAME];
    int32_t nameLength;
    int32_t datatype;
    int32_t format;
    int32_t maxLength;
    int32_t scale;
    int32_t precision;
    int32_t status;   /* HAL_STATUS_NULLABLE when the column may hold nulls */
    int32_t count;    /* rows a binding receives per fetch: 1 */
    int32_t userType; /* the server's own type code; 0 when it has none */
    void* locale;     /* unused; null */
} HalDataFormat;

#define HAL_STATUS_NULLABLE 0x20

typedef struct HalClientMessage {
    int32_t severity;
    int32_t number;
    int32_t state; /* always 1 */
    char text[HAL_MAX_MESSAGE]; /* NUL-terminated */
    int32_t textLength;
} HalClientMessage;

typedef struct HalServerMessage {
    int32_t number;
    int32_t state;
    int32_t severity;
    char text[HAL_MAX_MESSAGE]; /* NUL-terminated */
    int32_t textLength;
    char server[HAL_MAX_NAME];
    int32_t serverLength;
    int32_t line;
} HalServerMessage;

/* A date-time taken apart by cs_dt_crack. */
typedef struct HalDateRecord {
    int32_t year;
    int32_t month;      /* 0 to 11 */
    int32_t dayOfMonth; /* 1 to 31 */
    int32_t dayOfYear;  /* 1 to 366 */
    int32_t dayOfWeek;  /* 0 Sunday to 6 Saturday */
    int32_t hour;
    int32_t minute;
    int32_t second;
    int32_t millisecond;
    int32_t timeZone; /* minutes east of UTC; always 0 */
} HalDateRecord;

/* Stored value formats: the bytes ct_get_data delivers and cs_convert reads. Integers and floats
   are in the machine's own order; the records below have no padding. */
typedef struct HalDateTime {
    int32_t days;          /* since 1900-01-01, negative before */
    uint32_t milliseconds; /* since midnight */
} HalDateTime;

typedef struct HalSmallDateTime {
    uint16_t days;    /* since 1900-01-01 */
    uint16_t minutes; /* since midnight */
} HalSmallDateTime;

typedef int64_t HalMoney;      /* ten-thousandths */
typedef int32_t HalSmallMoney; /* ten-thousandths */

/* Numeric and decimal: precision (1 to 77), scale, sign (0 positive, 1 negative) and the
   magnitude, an unsigned big-endian integer in exactly as many bytes as the precision needs
   (HAL_NUMERIC_MAGNITUDE_BYTES: 1 for up to 2 digits, 16 for 38, 32 for 77); the value is that
   integer divided by ten to the scale. So a value takes 4 to 35 bytes, and bytes after it in a
   larger buffer are not read. */
#define HAL_NUMERIC_MAX_MAGNITUDE 32
#define HAL_NUMERIC_MAX_LENGTH (3 + HAL_NUMERIC_MAX_MAGNITUDE)
#define HAL_NUMERIC_MAGNITUDE_BYTES(precision) (((precision)*3321928 + 7999999) / 8000000)
typedef struct HalNumeric {
    uint8_t precision;
    uint8_t scale;
    uint8_t sign;
    uint8_t magnitude[HAL_NUMERIC_MAX_MAGNITUDE];
} HalNumeric;

#ifdef __cplusplus
static_assert(sizeof(HalDataFormat) == 296, "HalDataFormat is 296 bytes in the 32-bit build");
static_assert(sizeof(HalClientMessage) == 1040, "HalClientMessage is 1040 bytes");
static_assert(sizeof(HalServerMessage) == 1304, "HalServerMessage is 1304 bytes");
static_assert(sizeof(HalDateRecord) == 40, "HalDateRecord is ten 32-bit fields");
static_assert(sizeof(HalDateTime) == 8 && sizeof(HalSmallDateTime) == 4,
              "date-times take 8 and 4 bytes");
static_assert(sizeof(HalNumeric) == HAL_NUMERIC_MAX_LENGTH,
              "HalNumeric holds the longest numeric value");
#endif

/* Common services (libhalcs). */
int32_t cs_ctx_alloc(int32_t version, HalContext** context);
int32_t cs_ctx_drop(HalContext* context);
int32_t cs_convert(HalContext* context, const HalDataFormat* sourceFormat, const void* source,
                   const HalDataFormat* destinationFormat, void* destination,
                   int32_t* resultLength);
int32_t cs_dt_crack(HalContext* context, int32_t datatype, const void* value, HalDateRecord* date);

/* Client library (libhalct). Plain C calling convention. */
int32_t ct_init(HalContext* context, int32_t version);
int32_t ct_exit(HalContext* context, int32_t option);
int32_t ct_con_alloc(HalContext* context, HalConnection** connection);
int32_t ct_con_drop(HalConnection* connection);
int32_t ct_con_props(HalConnection* connection, int32_t action, int32_t property, void* value,
                     int32_t length, int32_t* outLength);
int32_t ct_connect(HalConnection* connection, const char* server, int32_t length);
int32_t ct_close(HalConnection* connection, int32_t option);
int32_t ct_options(HalConnection* connection, int32_t action, int32_t option, void* value,
                   int32_t length, int32_t* outLength);
int32_t ct_diag(HalConnection* connection, int32_t operation, int32_t type, int32_t index,
                void* buffer);
int32_t ct_poll(HalContext* context, HalConnection* connection, int32_t milliseconds,
                HalConnection** completedConnection, HalCommand** completedCommand,
                int32_t* completedId, int32_t* completionStatus);
int32_t ct_cmd_alloc(HalConnection* connection, HalCommand** command);
int32_t ct_cmd_drop(HalCommand* command);
int32_t ct_command(HalCommand* command, int32_t type, const void* text, int32_t length,
                   int32_t option);
int32_t ct_send(HalCommand* command);
int32_t ct_results(HalCommand* command, int32_t* resultType);
int32_t ct_cancel(HalConnection* connection, HalCommand* command, int32_t kind);
int32_t ct_res_info(HalCommand* command, int32_t kind, void* buffer, int32_t length,
                    int32_t* outLength);
int32_t ct_describe(HalCommand* command, int32_t column, HalDataFormat* format);
int32_t ct_bind(HalCommand* command, int32_t column, HalDataFormat* format, void* buffer,
                int32_t* copied, int16_t* indicator);
int32_t ct_fetch(HalCommand* command, int32_t type, int32_t offset, int32_t option,
                 int32_t* rowsRead);
int32_t ct_get_data(HalCommand* command, int32_t column, void* buffer, int32_t bufferLength,
                    int32_t* received);

#ifdef __cplusplus
}
#endif

#endif
