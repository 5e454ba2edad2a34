// SpinLock.cpp - taking the spin lock: an atomic exchange, then polls with the pause hint and a
// yield of the time slice after each round, built on the platform's processor services.
#include "morlib/SpinLock.h"

#include "morlib/ProcessorCount.h"
#include "platform/Processor.h"

namespace MorlibKQ500 {

CSpinLock::CSpinLock()
    : multiProcessor(getProcessorCount() > 1 ? 1 : 0), lockWord(0), spinCount(kSpinCount) {
    lockWord.exchange(0);
}

void CSpinLock::lock() {
    for (;;) {
        if (lockWord.exchange(1) == 0) return;
        // Poll without writing until the word looks free, so that waiters do not fight over the
        // cache line; after spinCount + 1 polls give the holder the processor.
        for (uint32_t polls = 0;; ++polls) {
            platform::spinPause();
            if (lockWord.load() == 0) break;
            if (polls == spinCount) {
                platform::yieldThread();
                break;
            }
        }
    }
}

}  // namespace MorlibKQ500
