/*
 * Gives up the single-copy guard, ends desktop tools and flushes output, then _exit skips every
 * destructor.
 */
#include "EndProcess.h"

#include "CSingleInstance.h"
#include "platform/Platform.h"

#include <cstdio>
#include <unistd.h>

namespace skyloom {

void EndProcessNow(CSingleInstance& instance, int status) {
    instance.Release();
    platform::EndDesktopTools();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

} // namespace skyloom
