#pragma once

// A named pipe that a thread fills with given bytes, for tests of code that
// reads its input from a pipe. Opening a pipe blocks until the other end is
// opened too, so a reader that fails before it opens the pipe would leave a
// plain writer waiting forever, and a writer that never opens it would leave
// the reader waiting forever. The feeder waits for its reader only until the
// time limit, and after that keeps releasing any reader that still waits to
// open the pipe (it then reads an empty pipe), so a test never hangs on it;
// `finish` tells what went wrong:
//
//     PipeFeeder pipe(dir / "in.xml", document);
//     ...code under test reads dir / "in.xml"...
//     EXPECT_EQ(pipe.finish(), "");

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

class PipeFeeder {
public:
    // Makes the pipe at `path` (raising std::system_error when it cannot)
    // and starts feeding it.
    PipeFeeder(std::filesystem::path path, std::string bytes, std::chrono::milliseconds limit = std::chrono::seconds(20))
        : path_(std::move(path)), bytes_(std::move(bytes)), limit_(limit),
          deadline_(std::chrono::steady_clock::now() + limit)
    {
        if (::mkfifo(path_.c_str(), 0600) != 0) {
            throw std::system_error(errno, std::generic_category(), "cannot make the pipe " + path_.string());
        }
        writer_ = std::thread([this] { feed(); });
    }
    ~PipeFeeder() { finish(); }
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

    // Ends the feeding (a reader that has not opened the pipe yet no longer
    // gets it) and tells what went wrong: the empty text when a reader took
    // every byte.
    std::string finish()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finishing_ = true;
        }
        wake_.notify_all();
        if (writer_.joinable()) writer_.join();
        return problem_;
    }

private:
    void feed()
    {
        // A reader that closes the pipe early must give EPIPE here, not end
        // the test program with SIGPIPE.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

        const int end = openForWriting();
        if (end >= 0) {
            writeAll(end);
            ::close(end);
        }
        std::unique_lock<std::mutex> lock(mutex_);
        while (!finishing_) {
            if (std::chrono::steady_clock::now() >= deadline_) releaseWaitingReader();
            wake_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }

    // The writing end once a reader has opened the pipe; -1, with the
    // problem noted, when none did in time.
    int openForWriting()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            const int end = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (end >= 0) return end;
            if (errno != ENXIO) {  // ENXIO: no reader yet
                problem_ = "cannot open the pipe " + path_.string() + " for writing: " + std::strerror(errno);
                return -1;
            }
            if (finishing_) {
                problem_ = "nothing opened the pipe " + path_.string() + " for reading";
                return -1;
            }
            if (std::chrono::steady_clock::now() >= deadline_) {
                problem_ = "nothing opened the pipe " + path_.string() + " for reading within " + limitText();
                releaseWaitingReader();
                return -1;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(1));
        }
    }

    void writeAll(int end)
    {
        std::size_t written = 0;
        while (written < bytes_.size()) {
            const ssize_t wrote = ::write(end, bytes_.data() + written, bytes_.size() - written);
            if (wrote > 0) {
                written += static_cast<std::size_t>(wrote);
                continue;
            }
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0 && errno != EAGAIN) {
                problem_ = "the reader of " + path_.string() + " stopped after " + std::to_string(written) + " of " +
                           std::to_string(bytes_.size()) + " bytes: " + std::strerror(errno);
                return;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
            pollfd writable{end, POLLOUT, 0};
            if (left.count() <= 0 || ::poll(&writable, 1, static_cast<int>(left.count())) == 0) {
                problem_ = "the reader of " + path_.string() + " took only " + std::to_string(written) + " of " +
                           std::to_string(bytes_.size()) + " bytes within " + limitText();
                return;
            }
        }
    }

    // Opening the pipe for reading and writing never blocks and lets a
    // reader that waits in its open go on; closing it again gives that
    // reader the end of the file.
    void releaseWaitingReader()
    {
        const int both = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (both >= 0) ::close(both);
    }

    std::string limitText() const { return std::to_string(limit_.count()) + " ms"; }

    std::filesystem::path path_;
    std::string bytes_;
    std::chrono::milliseconds limit_;
    std::chrono::steady_clock::time_point deadline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finishing_ = false;
    std::string problem_;  // written by the feeding thread only, read after it ended
    std::thread writer_;
};
