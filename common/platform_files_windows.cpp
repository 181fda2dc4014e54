#include "common/platform_files.h"

#include "common/platform_text.h"

#include <windows.h>

#include <atomic>

namespace fs = std::filesystem;

namespace {

HANDLE handleOf(NativeFile file)
{
    return reinterpret_cast<HANDLE>(file);
}

NativeFile fileOf(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<NativeFile>(handle);
}

}  // namespace

namespace {

// Set by describeFile for a directory given as an input file.
constexpr DWORD kIsADirectory = ERROR_DIRECTORY;

// The failures a user meets most are told in the same words as on POSIX
// systems, the same under every Windows language and under wine; the rest
// in the system's own words.
const char* commonReason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return "the file is in use by another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case kIsADirectory:
        return "Is a directory";
    case ERROR_FILENAME_EXCED_RANGE:
        return "File name too long";
    default:
        return nullptr;
    }
}

}  // namespace

std::string lastSystemError()
{
    const DWORD error = ::GetLastError();
    if (const char* reason = commonReason(error)) return reason;
    wchar_t* text = nullptr;
    const DWORD size = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = size != 0 ? std::wstring(text, size) : L"system error " + std::to_wstring(error);
    if (text) ::LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ' || reason.back() == L'.')) {
        reason.pop_back();
    }
    return utf8Text(fs::path(std::move(reason)));
}

NativeFile standardInputFile()
{
    return fileOf(::GetStdHandle(STD_INPUT_HANDLE));
}

NativeFile standardOutputFile()
{
    return fileOf(::GetStdHandle(STD_OUTPUT_HANDLE));
}

NativeFile openForReading(const fs::path& path)
{
    // Directories open too (backup semantics), so that reading one fails
    // as reading a directory, not as a file that cannot be opened.
    return fileOf(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool describeFile(NativeFile file, FileShape& shape)
{
    shape.regular = ::GetFileType(handleOf(file)) == FILE_TYPE_DISK;
    shape.size = 0;
    if (!shape.regular) return true;
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(handleOf(file), &information)) return false;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::SetLastError(kIsADirectory);
        return false;
    }
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handleOf(file), &size)) return false;
    shape.size = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

std::ptrdiff_t readSome(NativeFile file, char* into, std::size_t room)
{
    const DWORD piece = room > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(room);
    DWORD got = 0;
    if (::ReadFile(handleOf(file), into, piece, &got, nullptr)) return static_cast<std::ptrdiff_t>(got);
    return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;  // the writing end of a pipe closed
}

bool writeAll(NativeFile file, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const DWORD piece = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(handleOf(file), bytes, piece, &written, nullptr)) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool closeFile(NativeFile file)
{
    return ::CloseHandle(handleOf(file)) != 0;
}

namespace {

// Opens what `path` names for no access at all, only to ask about it; a
// folder opens too.
HANDLE openToAsk(const fs::path& path)
{
    return ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::optional<FileIdentity> fileIdentityOf(const fs::path& path)
{
    const HANDLE handle = openToAsk(path);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
    ::CloseHandle(handle);
    if (!known) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

bool isRegularFile(const fs::path& path)
{
    const HANDLE handle = openToAsk(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool regular = ::GetFileType(handle) == FILE_TYPE_DISK &&
                         ::GetFileInformationByHandle(handle, &information) != 0 &&
                         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    ::CloseHandle(handle);
    return regular;
}

bool isWrittenInPlace(const fs::path& path)
{
    const HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool device = ::GetFileType(handle) != FILE_TYPE_DISK;
    ::CloseHandle(handle);
    return device;
}

NativeFile openInPlaceForWriting(const fs::path& path)
{
    return fileOf(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
}

namespace {

// Six characters that differ from one call to the next and between
// processes; creating the file exclusively settles any collision.
std::wstring temporaryName()
{
    static std::atomic<std::uint64_t> calls{0};
    std::uint64_t state = (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ ::GetTickCount64() ^
                          (calls.fetch_add(1) * 0x9E3779B97F4A7C15u);
    state = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9u;
    state = (state ^ (state >> 27)) * 0x94D049BB133111EBu;
    state ^= state >> 31;
    std::wstring name = L".kelp-";
    for (int k = 0; k < 6; ++k, state /= 36) name += L"0123456789abcdefghijklmnopqrstuvwxyz"[state % 36];
    return name;
}

}  // namespace

NativeFile createTemporaryBeside(const fs::path& target, fs::path& temporary)
{
    fs::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = directory / temporaryName();
        // Shared for deleting only, so that an interrupt can remove it while
        // it is still open.
        const HANDLE handle = ::CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            temporary = candidate;
            return fileOf(handle);
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return kNoFile;
}

bool flushFile(NativeFile file)
{
    return ::FlushFileBuffers(handleOf(file)) != 0;
}

bool replaceFile(const fs::path& temporary, const fs::path& target)
{
    // Windows refuses to replace a read-only file; not every implementation
    // of it does, so the attribute is asked first.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void removeFileNow(const wchar_t* path) noexcept
{
    ::DeleteFileW(path);
}

namespace {

void (*interruptCleanup)() noexcept = nullptr;

// Held by an InterruptsHeld, and by the console handler from the moment it
// starts until the process ends.
SRWLOCK interruptLock = SRWLOCK_INIT;

// The status Windows gives a process that Ctrl+C ends.
constexpr UINT kInterruptedStatus = 0xC000013Au;

// Runs on a thread of its own while the program goes on. It waits for any
// holder to end, removes the temporaries, and ends the process while still
// holding the lock, so that no temporary is made after the cleanup.
BOOL WINAPI cleanUpOnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        ::AcquireSRWLockExclusive(&interruptLock);
        if (interruptCleanup) interruptCleanup();
        ::TerminateProcess(::GetCurrentProcess(), kInterruptedStatus);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

InterruptsHeld::InterruptsHeld() noexcept
{
    ::AcquireSRWLockExclusive(&interruptLock);
}

InterruptsHeld::~InterruptsHeld()
{
    const DWORD savedError = ::GetLastError();  // a failure being reported keeps its reason
    ::ReleaseSRWLockExclusive(&interruptLock);
    ::SetLastError(savedError);
}

void installInterruptCleanup(void (*cleanup)() noexcept)
{
    interruptCleanup = cleanup;
    ::SetConsoleCtrlHandler(cleanUpOnConsoleEvent, TRUE);
}
