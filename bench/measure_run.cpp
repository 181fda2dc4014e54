// bench_measure <results-file> <label> <program> [arguments...]
//
// Runs the program with its arguments, waits for it, and appends one line
// to the results file: the label, the wall time in seconds and the peak
// resident memory of the program in KiB, as the kernel reports it for the
// finished child. The exit status is the program's own (127 when it could
// not be started, 128 + signal when a signal ended it); the line is
// appended only when the program exited with 0.

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int exitStatusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_measure <results-file> <label> <program> [arguments...]\n");
        return 2;
    }
    const char* resultsPath = argv[1];
    const char* label = argv[2];
    char** command = argv + 3;

    const double start = secondsNow();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "bench_measure: cannot start %s: %s\n", command[0], std::strerror(errno));
        return 127;
    }
    if (child == 0) {
        execvp(command[0], command);
        std::fprintf(stderr, "bench_measure: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    int waitStatus = 0;
    rusage usage{};
    while (wait4(child, &waitStatus, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "bench_measure: lost %s: %s\n", command[0], std::strerror(errno));
            return 1;
        }
    }
    const double seconds = secondsNow() - start;
    const int status = exitStatusOf(waitStatus);
    if (status != 0) return status;

    std::FILE* results = std::fopen(resultsPath, "a");
    if (results == nullptr) {
        std::fprintf(stderr, "bench_measure: %s: cannot open: %s\n", resultsPath, std::strerror(errno));
        return 1;
    }
    std::fprintf(results, "%s %.6f %ld\n", label, seconds, static_cast<long>(usage.ru_maxrss));
    if (std::fclose(results) != 0) {
        std::fprintf(stderr, "bench_measure: %s: cannot write: %s\n", resultsPath, std::strerror(errno));
        return 1;
    }
    return 0;
}
