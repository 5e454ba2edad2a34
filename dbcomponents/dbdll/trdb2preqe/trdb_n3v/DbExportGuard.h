// DbExportGuard.h - the guard every Db* export wraps its body in: memory that runs out answers
// 10, any other exception 11, and no exception reaches the host.
#pragma once

#include <utility>

#include "DbInterface.h"
#include "olddb/ExportGuard.h"

template <typename Body>
DbError GuardDbExport(Body&& body) noexcept {
    return GuardExport<DbError>(kDbOutOfMemory, kDbFailed, std::forward<Body>(body));
}
