// A burst of text messages from a second phone (a process of its own) into the running application: the real App with
// its engine thread, its conversation list and its notifier, started as the program starts. Prints the time from the
// last message sent until the conversation list shows them all and the process is idle, the processor time spent,
// and the resident memory before, at its peak (read every 20 ms), at idle and `laterSeconds` later (a minute: after
// the program's second trim); the
// reference, measured in the same run, is the same burst into a bare engine core turned by this thread (no application
// objects).
#pragma once

namespace bench {

class SecondPhone;

// Needs a display (the program's windows); the session bus is the benchmark's own.
void burst(SecondPhone &sender, int messages, int laterSeconds, char *name);

} // namespace bench
