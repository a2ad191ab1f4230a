#pragma once
// Hands a run's first error to the host that runs the interpreter.

namespace kelvo {

class Context;
class IDMinerApi;

// Reports the calling thread's first error of the context to the host: the
// error count, the diagnostic count, the code, the first diagnostic type,
// the location text ("Line7[A+1]", "Line7" or empty) and the message with
// the detail appended as " [detail]". Nothing happens without a context or
// a host.
void reportError(Context* context, IDMinerApi* host);

}  // namespace kelvo
