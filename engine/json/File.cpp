#include "engine/json/File.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

namespace {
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
    if (!fs::exists(target, ec)) return true;
    fs::path tmp = backup;
    tmp += ".tmp";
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
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("Cannot write {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok) {
        Log::Errorf("Cannot write {}: {}", tmp.string(), std::strerror(err));
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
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

std::optional<std::string> MoveAside(const std::string& path, const std::string& tag) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + "." + tag + "-" + std::to_string(n);
        if (fs::exists(candidate, ec)) continue;
        fs::rename(path, candidate, ec);
        if (ec) {
            Log::Errorf("Cannot move {} aside: {}", path, ec.message());
            return std::nullopt;
        }
        SyncFolder(fs::path(path).parent_path());
        return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
