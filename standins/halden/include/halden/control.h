/* control.h - the test control interface of the Halden client libraries: server fixtures,
   the command texts received, scripted responses and injected faults. Never used by the driver. */
#ifndef HALDEN_CONTROL_H
#define HALDEN_CONTROL_H

#include <stdint.h>

#include "halden/client.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Everything below is exported by libhalct.so (and its other builds) unless it says otherwise.
   Functions answer 1 for success and 0 for failure unless they say otherwise. */

/* ---- Fixtures: servers, logins, databases ---- */

/* Makes this process read and write the interfaces file at `path` instead of the one
   HALDEN_INTERFACES names; null or empty goes back to the environment's. */
void hal_ctl_set_interfaces_file(const char* path);

/* Creates the server's directory with master.db (when missing) and enters `name = directory`
   in the interfaces file. The server's character set is 1252. */
int32_t hal_ctl_create_server(const char* name, const char* directory);
/* The same with the server's character set: a Windows code page (1252, 936, 65001, ...) with a
   converter on this machine. It is kept with the server: its texts hold what the character set
   has (what it lacks is stored as '?'), declared lengths count its bytes, upper and lower fold
   its letters. A client sends and receives texts in its own character set
   (HALDEN_CLIENT_CHARSET, else the platform's ANSI code page). */
int32_t hal_ctl_create_server_with_charset(const char* name, const char* directory,
                                           int32_t characterSet);

/* Adds a login with a salted hash of its password; defaultDatabase may be null. A login with a
   default database is made a user of it by the same name (in the public group), so that it can
   work there at once; sp_adduser adds logins to other databases. */
int32_t hal_ctl_add_login(const char* server, const char* login, const char* password,
                          const char* defaultDatabase);

/* Sets a login's password. Every server has the login "sa", the system administrator (suid 1),
   with no usable password until one is set here. */
int32_t hal_ctl_set_password(const char* server, const char* login, const char* password);

/* Adds a database (a SQLite file beside master.db with its catalog), owned by sa. Names:
   letters, digits, '_'. */
int32_t hal_ctl_create_database(const char* server, const char* database);

/* Runs a batch (statements separated by ';') as sa, the database's owner, in the given
   database, reading every result. On failure the last server message goes into `error` (may be
   null). */
int32_t hal_ctl_run_sql(const char* server, const char* database, const char* sql, char* error,
                        int32_t errorLength);

/* Grants every permission on every table, view and procedure the database has now (select,
   insert, update and delete; execute) to public, as its owner does: for fixtures whose logins
   read and write what the fixture made. Permissions are enforced for every user but an object's
   owner and sa. */
int32_t hal_ctl_grant_all_to_public(const char* server, const char* database);

/* ---- What the server received ---- */

/* Connections count from 1 in the order ct_con_alloc made them since the last reset. */
int32_t hal_ctl_connection_count(void);
int32_t hal_ctl_connection_id(HalConnection* connection); /* 0 for an unknown handle */
/* The connections of this process that are connected to a server now: ct_connect succeeded and
   neither ct_close nor ct_con_drop followed. Unlike the count above, not cleared by the reset. */
int32_t hal_ctl_open_connection_count(void);

/* The command texts a connection sent (ct_send), counted from 1. hal_ctl_command_text copies
   the text, cut and terminated, and answers its whole length, or -1 when there is none. */
int32_t hal_ctl_command_count(int32_t connectionId);
int32_t hal_ctl_command_text(int32_t connectionId, int32_t index, char* buffer,
                             int32_t bufferLength);

/* The version the last ct_init was given (0 before any). */
int32_t hal_ctl_last_init_version(void);

/* ---- Scripted responses ----
   A script answers a command instead of the server when the text sent equals `text`
   (HAL_CTL_MATCH_EXACT) or begins with it (HAL_CTL_MATCH_PREFIX). The newest matching script
   wins; `uses` is how many sends it answers (0: every one). The results of a script are given
   in order, each with hal_ctl_script_result, every one the client shall see: a row result
   (HAL_RESULT_ROWS, or 4041 to 4045) and then HAL_RESULT_DONE, HAL_RESULT_SUCCEEDED and
   HAL_RESULT_DONE, or HAL_RESULT_FAILED; the end of results follows the last. Columns and rows
   belong to the result added last. Answers the script's id (above 0), or 0. */
#define HAL_CTL_MATCH_EXACT 0
#define HAL_CTL_MATCH_PREFIX 1
int32_t hal_ctl_script(const char* text, int32_t match, int32_t uses);
int32_t hal_ctl_script_result(int32_t script, int32_t resultType);
/* Any datatype code, also those the server itself never gives. */
int32_t hal_ctl_script_column(int32_t script, const char* name, int32_t datatype, int32_t maxLength,
                              int32_t precision, int32_t scale);
int32_t hal_ctl_script_row(int32_t script);
/* The next column's value in the row added last: its stored bytes (null bytes: a null value). */
int32_t hal_ctl_script_value(int32_t script, const void* bytes, int32_t length);
/* The same from text, converted to the column's datatype ("12.34", "2003-07-04 13:05:09");
   for a datatype the library does not know, the text's bytes. Null text: a null value. */
int32_t hal_ctl_script_text(int32_t script, const char* text);
/* A server message, given when the client reaches the result added last (before the first
   result when none was added yet). */
int32_t hal_ctl_script_message(int32_t script, int32_t number, int32_t severity, int32_t state,
                               const char* text);
/* The first call of the kind on a matched command answers HAL_BUSY once. */
#define HAL_CTL_AT_SEND 1
#define HAL_CTL_AT_RESULTS 2
#define HAL_CTL_AT_FETCH 3
int32_t hal_ctl_script_busy(int32_t script, int32_t at);
/* The first ct_results of a matched command takes this long (a cancel ends it early). */
int32_t hal_ctl_script_delay(int32_t script, int32_t milliseconds);

/* ---- Faults ---- */

/* The next ct_connect fails with this message: HAL_MESSAGE_SERVER or HAL_MESSAGE_CLIENT. */
int32_t hal_ctl_fail_connect(int32_t kind, int32_t number, int32_t severity, const char* text);
/* After `rows` more rows have been fetched on any connection, the next ct_fetch loses its
   connection: it fails with a client message, and so does everything after on it. */
int32_t hal_ctl_lose_connection_after_rows(int32_t rows);
/* The next `times` ct_cancel calls answer HAL_BUSY and cancel nothing. */
int32_t hal_ctl_cancel_busy(int32_t times);
/* The next allocation of the kind fails. */
#define HAL_CTL_ALLOC_INIT 1       /* ct_init */
#define HAL_CTL_ALLOC_CONNECTION 2 /* ct_con_alloc */
#define HAL_CTL_ALLOC_COMMAND 3    /* ct_cmd_alloc */
#define HAL_CTL_ALLOC_TEXT 4       /* ct_command's copy of its text: memory runs out inside */
int32_t hal_ctl_fail_next_allocation(int32_t kind);
/* Exported by libhalcs.so: the next cs_ctx_alloc fails. */
void hal_ctl_fail_next_context(void);
/* Exported by libhalcs.so: the cs_convert calls the process has made so far whose destination
   has this datatype (the reset leaves them). */
int32_t hal_ctl_conversion_count(int32_t datatype);
/* ct_con_props refuses to set this property (until the reset). */
int32_t hal_ctl_refuse_property(int32_t property);

/* Forgets scripts, faults, recorded texts and connection numbers; the interfaces file set
   stays. Connections stay open. */
void hal_ctl_reset(void);

#ifdef __cplusplus
}
#endif

#endif
