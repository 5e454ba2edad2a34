// RefCount.cpp - the reference count of CRefCount over the platform's interlocked counters (each
// a full barrier), and the check that an object dies unreferenced.
#include "morlib/RefCount.h"

#include "morlib/Assert.h"
#include "platform/Sync.h"

namespace MorlibKQ500 {

int32_t CRefCount::AddRef() {
    return platform::interlockedIncrement(&m_lRefCount);
}

int32_t CRefCount::Release() {
    int32_t remaining = platform::interlockedDecrement(&m_lRefCount);
    if (remaining == 0) delete this;
    return remaining;
}

CRefCount::~CRefCount() {
    MORLIB_ASSERT(m_lRefCount == 0);
}

}  // namespace MorlibKQ500
