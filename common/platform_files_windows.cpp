#include "common/platform_files.h"

#include "common/platform_text.h"
#include "common/temporary_name.h"

#include <windows.h>

#include <cstring>
#include <string_view>
#include <vector>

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

// Set by replaceWithTemporary for a target that another program holds
// open: an error code of this program's own (bit 29 set).
constexpr DWORD kInUseByAnotherProgram = 0x20000000u | 1u;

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
    case kInUseByAnotherProgram:
        return "it is in use by another program (is the game running?)";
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

namespace {

// The classic limit of a folder's path; a file's is MAX_PATH (260).
constexpr std::size_t kLongestClassicPath = MAX_PATH - 12;

bool startsWith(const std::wstring& text, std::wstring_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

fs::path systemFilePath(const fs::path& path)
{
    const std::wstring& given = path.native();
    // Taken as they are: a path of any length (\\?\), a device (\\.\).
    if (startsWith(given, L"\\\\?\\") || startsWith(given, L"\\\\.\\")) return path;
    const DWORD needed = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    if (full.size() < kLongestClassicPath || startsWith(full, L"\\\\.\\")) return path;
    if (startsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

NativeFile openForReading(const fs::path& path)
{
    // Directories open too (backup semantics), so that reading one fails
    // as reading a directory, not as a file that cannot be opened.
    return fileOf(::CreateFileW(systemFilePath(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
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
    return ::CreateFileW(systemFilePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
    const HANDLE handle = ::CreateFileW(systemFilePath(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool device = ::GetFileType(handle) != FILE_TYPE_DISK;
    ::CloseHandle(handle);
    return device;
}

NativeFile openInPlaceForWriting(const fs::path& path)
{
    return fileOf(::CreateFileW(systemFilePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
}

namespace {

// The failures that mean nothing is there, as the C runtime's stat() takes
// them (a name with wildcards included).
bool namesNothing(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
        return true;
    default:
        return false;
    }
}

}  // namespace

PathStatus statusOf(const fs::path& path)
{
    const HANDLE handle = openToAsk(path);
    if (handle == INVALID_HANDLE_VALUE) {
        if (namesNothing(::GetLastError())) return {PathStatus::Missing, {}};
        return {PathStatus::Unexaminable, lastSystemError()};
    }
    PathStatus status{PathStatus::OtherFile, {}};
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        status = {PathStatus::OtherFile, {}};
    } else if (!::GetFileInformationByHandle(handle, &information)) {
        status = {PathStatus::Unexaminable, lastSystemError()};
    } else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        status = {PathStatus::Directory, {}};
    } else {
        status = {PathStatus::RegularFile, {}};
    }
    ::CloseHandle(handle);
    return status;
}

bool listFolder(const fs::path& folder, std::vector<FolderEntry>& entries)
{
    WIN32_FIND_DATAW found;
    const HANDLE listing = ::FindFirstFileExW(systemFilePath(folder / L"*").c_str(), FindExInfoBasic, &found,
                                              FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE) {
        // A drive's root folder has no "." and "..": empty, it has no entry at all.
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        FolderEntry entry{fs::path(name), {PathStatus::RegularFile, {}}};
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            entry.status = statusOf(folder / entry.name);  // a link or junction: what it names
            entry.isLink = true;
        } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entry.status = {PathStatus::Directory, {}};
        }
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(listing, &found));
    const DWORD error = ::GetLastError();
    ::FindClose(listing);
    ::SetLastError(error);
    return error == ERROR_NO_MORE_FILES;
}

namespace {

// Marks the file of `handle` (opened with DELETE access) to be deleted when
// its last handle closes, or takes the mark back.
bool markForDeletion(HANDLE handle, bool deleted)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Renames the file of `handle` (opened with DELETE access) to `target`,
// replacing a file there.
bool renameThrough(HANDLE handle, const fs::path& target)
{
    const std::wstring name = systemFilePath(target).native();
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, name.c_str(), nameBytes);
    return ::SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
}

// Why `target` could not be replaced: another program that holds it open
// without letting it be deleted is told as such; otherwise the failure
// stays as it was.
void explainUnreplaced(const fs::path& target)
{
    const DWORD failure = ::GetLastError();
    const HANDLE probe = ::CreateFileW(systemFilePath(target).c_str(), DELETE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        ::SetLastError(failure);
    } else {
        ::SetLastError(::GetLastError() == ERROR_SHARING_VIOLATION ? kInUseByAnotherProgram : failure);
    }
}

}  // namespace

bool createTemporaryBeside(const fs::path& target, TemporaryFile& temporary)
{
    fs::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = directory / fs::path(temporaryFileName());
        // Shared for deleting only, so that an interrupt can remove it while
        // it is still open.
        const HANDLE handle = ::CreateFileW(systemFilePath(candidate).c_str(), GENERIC_WRITE | DELETE,
                                            FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            // Until it is complete, the file goes when its handle closes,
            // however the process ends. A file system that cannot mark it
            // still takes the output; only a hard kill then leaves it.
            markForDeletion(handle, true);
            temporary = {fileOf(handle), candidate};
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return false;
}

bool nameTemporary(TemporaryFile&, const fs::path&)
{
    return true;  // named from the start
}

bool flushFile(NativeFile file)
{
    return ::FlushFileBuffers(handleOf(file)) != 0;
}

bool closeBeforeReplacing(TemporaryFile&)
{
    return true;  // the rename goes through the handle
}

bool replaceWithTemporary(TemporaryFile& temporary, const fs::path& target)
{
    // Windows refuses to replace a read-only file; not every implementation
    // of it does, so the attribute is asked first.
    const DWORD attributes = ::GetFileAttributesW(systemFilePath(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const HANDLE handle = handleOf(temporary.file);
    if (!markForDeletion(handle, false)) return false;
    if (!renameThrough(handle, target)) {
        explainUnreplaced(target);
        const DWORD failure = ::GetLastError();
        markForDeletion(handle, true);
        ::SetLastError(failure);
        return false;
    }
    // In place and written out already: closing it cannot undo that.
    temporary.file = kNoFile;
    closeFile(fileOf(handle));
    return true;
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
