// Watches folders for opens (inotify IN_OPEN), by this process or any other: a test shows that
// nothing in a folder was opened, read as a file or listed (the folder itself opened to read its
// entries counts too). A stat raises no event; what the program answers shows those.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class FolderOpenWatch {
public:
    FolderOpenWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~FolderOpenWatch()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FolderOpenWatch(const FolderOpenWatch&) = delete;
    FolderOpenWatch& operator=(const FolderOpenWatch&) = delete;

    // Watches one existing folder (its entries, not those of its subfolders). False on failure.
    // With bEachOpen, every open is told: the host merges an open into the one before it while
    // that is unread, unless a close came between (closes are then watched, and not told).
    bool Watch(const std::string& folder, bool bEachOpen = false)
    {
        const std::uint32_t mask = bEachOpen ? IN_OPEN | IN_CLOSE : IN_OPEN;
        const int wd = m_fd >= 0 ? ::inotify_add_watch(m_fd, folder.c_str(), mask) : -1;
        if (wd >= 0) {
            m_folders[wd] = folder;
        }
        return wd >= 0;
    }

    // What was opened since the last call, in order: "<folder>/<name>", or "<folder>" for the
    // folder itself.
    std::vector<std::string> Opened()
    {
        std::vector<std::string> opened;
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while (m_fd >= 0 && (got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const std::string& folder = m_folders[event->wd];
                if ((event->mask & IN_OPEN) != 0) {
                    opened.push_back(event->len > 0 ? folder + "/" + event->name : folder);
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

private:
    int m_fd = -1;
    std::map<int, std::string> m_folders;
};
