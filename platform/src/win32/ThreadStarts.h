// ThreadStarts.h - what the platform's DllMain tells of the threads that start and end.
#pragma once

namespace platform::detail {

// Called in the thread itself: its start is complete (thread attach), or it ends (thread detach).
void noteThreadStarted();
void noteThreadEnding();

}  // namespace platform::detail
