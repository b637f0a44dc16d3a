#include "platform/win/ProcessSetup.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

void KeepStandardStreamsOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Opened in order from 0, the lowest free number is this one. Input reads nothing from it,
        // output is thrown away; it stays open for the whole run.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            // Not the number asked for (another thread opened a file meanwhile): put it in place.
            dup2(opened, fd);
            close(opened);
        }
    }
}

void PrepareProcess()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}
