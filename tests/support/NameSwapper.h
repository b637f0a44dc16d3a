// A name that a second thread turns back and forth, as fast as it can, between a regular file and
// a symbolic link to a file elsewhere, each time with one rename, so that the name always stands
// for one of the two. For the readers that must never follow such a link, however it is timed.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace testsupport {

class NameSwapper {
public:
    // name: the host path turned; fileBytes: what the regular file holds; target: where the link
    // points.
    NameSwapper(std::filesystem::path name, std::string fileBytes, std::filesystem::path target)
        : m_name(std::move(name)), m_bytes(std::move(fileBytes)), m_target(std::move(target)),
          m_thread([this] { Run(); })
    {}
    // Stops the thread and leaves the regular file at the name.
    ~NameSwapper()
    {
        m_stop.store(true);
        m_thread.join();
        PutFile();
    }
    NameSwapper(const NameSwapper&) = delete;
    NameSwapper& operator=(const NameSwapper&) = delete;

private:
    void PutFile()
    {
        const std::filesystem::path file = m_name.string() + ".swapfile";
        std::ofstream(file, std::ios::binary) << m_bytes;
        std::error_code error;
        std::filesystem::rename(file, m_name, error);
    }
    void Run()
    {
        const std::filesystem::path link = m_name.string() + ".swaplink";
        while (!m_stop.load()) {
            PutFile();
            std::error_code error;
            std::filesystem::remove(link, error);
            std::filesystem::create_symlink(m_target, link, error);
            std::filesystem::rename(link, m_name, error);
        }
    }

    std::filesystem::path m_name;
    std::string m_bytes;
    std::filesystem::path m_target;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;  // last: it starts once the rest is set
};

}  // namespace testsupport
