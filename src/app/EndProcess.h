#pragma once

namespace skyloom {

class CSingleInstance;

// Ends the process at once, for when a worker that would not stop in time was abandoned: what it
// may still be using is left as it is, no destructor runs. The guard of the single running copy
// is given up first, the desktop tools still running are ended and the output is flushed.
[[noreturn]] void EndProcessNow(CSingleInstance& instance, int status);

} // namespace skyloom
