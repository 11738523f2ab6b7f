#pragma once

#include <sqlite3.h>

namespace zalvoria {

// An SQLite file layer over the system's own that writes each transaction's log frames to the
// write-ahead log in one system call. SQLite writes a frame as two calls, its 24-byte header and
// then its page, so a group commit of a few updates cost a dozen writes; the kernel's fixed cost
// per call outweighed the bytes. Frames that follow one another are gathered in memory and
// written together once the transaction's commit frame is complete, before SQLite publishes the
// transaction to readers, so a failed write fails the commit. Anything that reads, sizes,
// truncates or flushes the log, or a write elsewhere in it, first writes what was gathered.
// Every other file (the database, its shared index) is the system layer's own, untouched.
//
// Returns the layer's name for sqlite3_open_v2, registering it on the first call.
const char* GatheredLogWritesLayer();

// Writes whatever the connection's log still holds in memory (a commit frame's header rewritten
// after the commit): SQLITE_OK, or the error of the write that failed. For a connection on
// another layer, SQLITE_OK.
int WriteGatheredLog(sqlite3* db);

}  // namespace zalvoria
