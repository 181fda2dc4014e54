#pragma once

// Runs a check as a user without privileges: as "nobody" when the tests run
// as root (root may read and write anything, so a locked folder would not
// stop it), as the user itself otherwise. Before the check runs, the child
// makes sure that this user reaches what the check needs (a scratch folder
// under a TMPDIR only root can enter, or a program in a build tree under a
// private home folder, would make the check fail for the wrong reason, or
// pass without reaching its locked folder); where it does not, the check is
// not run and the result says why, for GTEST_SKIP:
//
//     const UnprivilegedResult result = runUnprivileged({{dir / "locked", X_OK}, ...}, [&] { ...; return ""; });
//     if (!result.skipReason.empty()) GTEST_SKIP() << result.skipReason;
//     EXPECT_EQ(result.failure, "");

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// One thing the check relies on: that the unprivileged user can (or, with
// `granted` false, cannot) access `path` with the access() `mode` (R_OK,
// W_OK, X_OK or a combination).
struct AccessNeed {
    std::filesystem::path path;
    int mode = F_OK;
    bool granted = true;
};

struct UnprivilegedResult {
    std::string skipReason;  // why the check did not run here; empty when it ran
    std::string failure;     // what the check found wrong; empty when it held
};

namespace unprivileged_detail {

inline std::string modeText(int mode)
{
    std::string text;
    for (auto [bit, name] : {std::pair{R_OK, "read"}, std::pair{W_OK, "write"}, std::pair{X_OK, "search or run"}}) {
        if ((mode & bit) == 0) continue;
        if (!text.empty()) text += " and ";
        text += name;
    }
    return text.empty() ? "see" : text;
}

// The first folder on the way to `path` that the user cannot enter, such
// as a private home folder or a TMPDIR that only root can enter.
inline std::string closedFolderOnTheWay(const std::filesystem::path& path)
{
    std::filesystem::path folder;
    for (const std::filesystem::path& part : path.parent_path()) {
        folder /= part;
        if (::access(folder.c_str(), X_OK) != 0) {
            return " (cannot enter " + folder.string() + "; point TMPDIR to a folder everyone can enter)";
        }
    }
    return "";
}

// In the child: why `need` does not hold, with 'S' first when that only
// means the check cannot run here and 'F' when the test itself is broken (a
// path that does not exist); empty when it holds.
inline std::string unmetNeed(const AccessNeed& need, const std::string& user)
{
    const bool allowed = ::access(need.path.c_str(), need.mode) == 0;
    const int error = errno;
    if (need.granted && !allowed) {
        const std::string what = user + " cannot " + modeText(need.mode) + " " + need.path.string() + ": " + std::strerror(error);
        if (error == EACCES || error == EPERM || error == EROFS) return "S" + what + closedFolderOnTheWay(need.path);
        return "F" + what;
    }
    if (!need.granted && allowed) {
        return "S" + user + " can " + modeText(need.mode) + " " + need.path.string() +
               " although the test locked it, so the check could not fail here";
    }
    return "";
}

struct CheckUser {
    uid_t uid;
    gid_t gid;
    std::string name;  // with the uid, for messages
};

// "nobody" for root, the user itself otherwise; nothing when root finds no
// "nobody".
inline std::optional<CheckUser> unprivilegedUser()
{
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) return std::nullopt;
        return CheckUser{nobody->pw_uid, nobody->pw_gid, "nobody (uid " + std::to_string(nobody->pw_uid) + ")"};
    }
    const passwd* self = ::getpwuid(::geteuid());
    const std::string name = self != nullptr ? self->pw_name : "uid " + std::to_string(::geteuid());
    return CheckUser{::geteuid(), ::getegid(), name + " (uid " + std::to_string(::geteuid()) + ")"};
}

inline void sendAndExit(int channel, const std::string& message)
{
    for (std::size_t sent = 0; sent < message.size();) {
        const ssize_t wrote = ::write(channel, message.data() + sent, message.size() - sent);
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
    }
    ::_exit(0);
}

}  // namespace unprivileged_detail

// Runs `check` in a child process as the unprivileged user, after checking
// every need; `check` returns what it found wrong, or the empty text. The
// child gets its own process group, starts in "/" and is killed with
// everything it started when it takes longer than `limit`.
inline UnprivilegedResult runUnprivileged(const std::vector<AccessNeed>& needs, const std::function<std::string()>& check,
                                          std::chrono::seconds limit = std::chrono::seconds(60))
{
    using namespace unprivileged_detail;
    const std::optional<CheckUser> checkUser = unprivilegedUser();
    if (!checkUser) return {"there is no user \"nobody\" to run the check as", ""};
    const auto [uid, gid, user] = *checkUser;

    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) return {"", std::string("cannot make a pipe: ") + std::strerror(errno)};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {"", std::string("cannot fork: ") + std::strerror(errno)};
    }
    if (child == 0) {
        ::close(channel[0]);
        ::setpgid(0, 0);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
            sendAndExit(channel[1], "Scannot become " + user + ": " + std::strerror(errno));
        }
        if (::chdir("/") != 0) sendAndExit(channel[1], std::string("Fcannot enter /: ") + std::strerror(errno));
        for (const AccessNeed& need : needs) {
            const std::string unmet = unmetNeed(need, user);
            if (!unmet.empty()) sendAndExit(channel[1], unmet);
        }
        const std::string failure = check();
        sendAndExit(channel[1], failure.empty() ? "" : "F" + failure);
    }
    ::close(channel[1]);
    ::setpgid(child, child);  // also here, so that the kill below cannot miss the group

    std::string message;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{channel[0], POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&readable, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char chunk[512];
        const ssize_t got = ::read(channel[0], chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        message.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    if (timedOut) ::kill(-child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (timedOut) return {"", "the check as " + user + " did not end within " + std::to_string(limit.count()) + " s"};
    if (WIFSIGNALED(status)) {
        return {"", "the check as " + user + " ended by signal " + std::to_string(WTERMSIG(status)) + ": " + message};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {"", "the check as " + user + " exited with status " + std::to_string(WEXITSTATUS(status)) + ": " + message};
    }
    if (message.empty()) return {};
    if (message[0] == 'S') return {message.substr(1), ""};
    return {"", message.substr(1)};
}
