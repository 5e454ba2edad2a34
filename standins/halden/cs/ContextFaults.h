// ContextFaults.h - the one fault the common-services library can be told to make: the next
// context allocation fails (for tests of callers that must survive it).
#pragma once

namespace halden {

// True once after a test asked for a failing allocation; clears the request.
bool takeContextAllocationFault();

}  // namespace halden
