/*
 * Reads whole files into strings, replaces files through a temporary one, and moves files aside
 * under numbered names. The readers collect bytes until the end of the file and answer none on
 * failure. A write runs in a fixed order: temporary file, data sync, backup, rename, folder sync;
 * the target's name changes hands only once the new data is on disk. The helpers for the backup,
 * the folder sync and the numbering report or ignore errors through error codes, leaving their
 * callers to decide what a failure means.
 */
#include "engine/json/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail bit on `ss`, not on `in`, so it answers an empty string, not
    // none.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> ReadTextFile(const std::string& path, size_t padding) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Only a first guess at the size: a pipe, or a file whose size cannot be told, starts at 0 and
    // the loop still reads to the end.
    const size_t expected = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
    std::string text;
    // One byte more than the file holds, so the read that finds its end needs no growing.
    text.resize(expected + 1);
    size_t filled = 0;
    for (;;) {
        // Keeps room for at least one byte: a read of zero bytes would answer 0 and be taken for
        // the end of the file.
        if (filled == text.size()) text.resize(text.size() * 2);
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    // Past what was read the string holds zeros; shortened, it keeps its memory.
    text.resize(filled + padding);
    // With 100 bytes read and a padding of 64, the size goes to 164 and back to 100 while the
    // capacity stays at 164 or more. The return moves the string, so the caller gets this same
    // buffer.
    text.resize(filled);
    return text;
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::string* why) {
    auto refuse = [why](std::string reason) -> std::optional<std::string> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // Not blocking: opening a pipe with no writer would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // name changes hands in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("it is not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return refuse("it holds " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes));
    }
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t filled = 0;
    // The file may grow while it is read: never past the bound.
    for (;;) {
        if (filled == text.size()) {
            if (text.size() > maxBytes) break;
            // The one byte beyond the bound tells a full file from one too long. With maxBytes
            // 10000 and a file of 10000, the buffer grows to 10001 and the next read answers 0, so
            // it is accepted; a byte more makes filled 10001 and it is refused below.
            text.resize(std::min(maxBytes + 1, text.size() + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept before close, which may change errno.
            const int err = errno;
            ::close(fd);
            return refuse(std::strerror(err));
        }
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    if (filled > maxBytes) return refuse("it grew past " + std::to_string(maxBytes) + " bytes while it was read");
    text.resize(filled);
    return text;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // With an error code given, a path that cannot be examined answers false instead of throwing.
    return fs::is_regular_file(path, ec);
}

namespace {
// One write may take fewer bytes than asked, so the loop moves on by what was taken until nothing
// is left.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own sync to make the new name
// last. Failure is ignored: the rename has already taken effect. An empty path means the current
// folder.
void SyncFolder(const fs::path& folder) {
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Keeps the current file as the backup: a hard link is instant and atomic; a copy is the
// fallback where links are not allowed.
bool KeepBackup(const fs::path& target, const fs::path& backup) {
    std::error_code ec;
    // On a first write there is nothing to keep, which counts as success.
    if (!fs::exists(target, ec)) return true;
    fs::path tmp = backup;
    tmp += ".tmp";
    // A hard link cannot be made over an existing name, so a leftover is removed first. The old
    // backup stays until the rename below replaces it in one step.
    fs::remove(tmp, ec);
    fs::create_hard_link(target, tmp, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(target, tmp, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    fs::rename(tmp, backup, ec);
    return !ec;
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& text, const std::string& backupPath) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    fs::path tmp = target;
    tmp += ".tmp";
    // Lies beside the target because a rename works only within one file system.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("Cannot write {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    // The data (and the size it needs) reach the disk before the rename; the time stamps
    // need not, so the cheaper data sync serves.
    bool ok = WriteAll(fd, text.data(), text.size()) && ::fdatasync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok) {
        Log::Errorf("Cannot write {}: {}", tmp.string(), std::strerror(err));
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    // Must come before the rename, while the target's name still leads to the old text. A failed
    // backup only warns; the write goes on.
    if (!backupPath.empty() && !KeepBackup(target, backupPath))
        Log::Warningf("Could not keep a backup of {}", path);
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        Log::Errorf("Cannot replace {}: {}", path, std::strerror(errno));
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    SyncFolder(folder);
    return true;
}

namespace {
// The numbers n of the copies "<name>.<tag>-<n>" beside the file, oldest first.
std::vector<long long> CopiesAside(const fs::path& file, const std::string& tag) {
    const std::string prefix = file.filename().string() + "." + tag + "-";
    std::vector<long long> numbers;
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long long n = 0;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        auto [end, err] = std::from_chars(first, last, n);
        // Everything after the prefix must be the number: "save.json.damaged-12" counts,
        // "save.json.damaged-12x" does not. The upper bound leaves room for MoveAside to add one.
        if (err == std::errc() && end == last && n > 0 && n < 1000000000) numbers.push_back(n);
    }
    // Sorted as numbers, so 10 follows 9; MoveAside relies on the newest being last.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
}  // namespace

std::optional<std::string> MoveAside(const std::string& path, const std::string& tag, int keep) {
    const fs::path file(path);
    const auto numbers = CopiesAside(file, tag);
    const std::string base = path + "." + tag + "-";
    // One past the highest, with gaps left unfilled: after 3, 4 and 7 comes 8, so a higher number
    // is always the newer copy.
    const std::string candidate = base + std::to_string(numbers.empty() ? 1 : numbers.back() + 1);
    std::error_code ec;
    fs::rename(path, candidate, ec);
    if (ec) {
        Log::Errorf("Cannot move {} aside: {}", path, ec.message());
        return std::nullopt;
    }
    // The copy just made is the newest; older ones beyond the few kept go.
    const size_t kept = static_cast<size_t>(std::max(keep, 1));
    // `numbers` lacks the new copy, hence the + 1. With 1 to 5 present, 6 just made and keep 5,
    // only i = 0 passes, so 1 goes and 2 to 6 stay. Adding `kept` on the left avoids an unsigned
    // subtraction below zero.
    for (size_t i = 0; i + kept < numbers.size() + 1; ++i) fs::remove(base + std::to_string(numbers[i]), ec);
    SyncFolder(file.parent_path());
    return candidate;
}

}  // namespace engine
