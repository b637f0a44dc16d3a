// What a script may name in place of a file for a program to write: the reading end of a FIFO,
// a device node, a socket, a descriptor's other end.
#pragma once

#include <filesystem>
#include <future>
#include <string>

namespace testsupport {

// The reading end of a FIFO, as a script holds it while a program writes there: opened before
// the writer comes, so that the writer finds a reader, and read to its end on a thread of its own,
// so that a writer of more than the pipe holds is not stopped.
class FifoReader {
public:
    // Opens the FIFO at path for reading and starts reading; IsOpen() says whether it could.
    explicit FifoReader(const std::filesystem::path& path);
    // Waits for the reading to end (as Text).
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool IsOpen() const { return m_bOpen; }
    // Everything written to the FIFO, once every writer has closed it. Call once.
    std::string Text();

private:
    // A writer of the reader's own keeps the FIFO from reading as ended before the program opens
    // it; it closes in Text.
    int m_keeper = -1;
    bool m_bOpen = false;
    std::future<std::string> m_text;
};

// Makes a character device node at path like /dev/null (minor 3) or /dev/full (minor 7), major 1.
// "" when made and usable, else why not (not root, a folder mounted without devices): the test
// then skips.
std::string MakeMemoryDevice(const std::filesystem::path& path, unsigned minor);

// Everything read from fd until its last writer closes it (a pipe's or a socket's other end); fd
// is closed.
std::string ReadToTheEnd(int fd);

// Binds a Unix socket at path and closes it, so that a socket file stands there; false when it
// could not.
bool MakeSocketFile(const std::filesystem::path& path);

}  // namespace testsupport
