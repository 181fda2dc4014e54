#pragma once

// Runs one of the built programs as a user would, and collects what it
// prints. POSIX only: the programs start without a shell in between, so no
// argument needs quoting.

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

struct ProgramRun {
    int status = -1;  // the exit status; -1 when the program did not end normally or could not start
    std::string standardOutput;
    std::string standardError;
};

// Runs `program` with `arguments` in the folder `directory` (the current
// folder when it is empty) and waits for it to end. Its standard input is
// `standardInput` through a pipe, or /dev/null when there is none, so that
// a run never depends on what the test itself was started with.
inline ProgramRun runProgramIn(const std::filesystem::path& directory, const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::optional<std::string>& standardInput = std::nullopt)
{
    ProgramRun run;
    int output[2];
    int error[2];
    int input[2] = {-1, -1};
    if (standardInput) {
        if (::pipe2(input, O_CLOEXEC) != 0) return run;
    } else {
        input[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    if (::pipe2(output, O_CLOEXEC) != 0) return run;
    if (::pipe2(error, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        return run;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(error[1], STDERR_FILENO);
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(error[1]);
    if (child > 0) {
        // A program that stops reading must not end the test with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        pollfd streams[3] = {{output[0], POLLIN, 0}, {error[0], POLLIN, 0}, {input[1], POLLOUT, 0}};
        std::string* texts[2] = {&run.standardOutput, &run.standardError};
        std::size_t fed = 0;
        const auto endInput = [&] {
            if (streams[2].fd >= 0) ::close(streams[2].fd);
            streams[2].fd = -1;
        };
        if (standardInput && standardInput->empty()) endInput();
        for (int open = 2; open > 0;) {
            if (::poll(streams, 3, -1) < 0) break;
            if (streams[2].fd >= 0 && streams[2].revents != 0) {
                const ssize_t put = (streams[2].revents & POLLOUT) != 0
                                        ? ::write(streams[2].fd, standardInput->data() + fed, standardInput->size() - fed)
                                        : -1;
                if (put > 0) fed += static_cast<std::size_t>(put);
                if (put <= 0 || fed == standardInput->size()) endInput();  // all fed, or the program stopped reading
            }
            for (int k = 0; k < 2; ++k) {
                if (streams[k].fd < 0 || streams[k].revents == 0) continue;
                char chunk[4096];
                const ssize_t got = ::read(streams[k].fd, chunk, sizeof chunk);
                if (got > 0) {
                    texts[k]->append(chunk, static_cast<std::size_t>(got));
                } else {
                    streams[k].fd = -1;
                    --open;
                }
            }
        }
        endInput();
        int status = 0;
        if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    } else if (input[1] >= 0) {
        ::close(input[1]);
    }
    ::close(output[0]);
    ::close(error[0]);
    return run;
}
