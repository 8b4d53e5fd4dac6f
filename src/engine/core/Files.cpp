/*
 * Reads whole files into memory and replaces files in one step, beside a few thin wrappers over
 * file system calls. A write goes to a uniquely named temporary file, is synced to disk and then
 * renamed over the target, so whoever opens the target finds either the old contents or the new.
 * Failures come back as false or nullopt, with a reason for callers that pass an error string.
 * Writing goes through the systemCalls() table, while reading and moving call the platform
 * directly.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/SystemCalls.h"

namespace md::files {
namespace {

void setError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// Uses the current errno, so it must run straight after the failed call, before a close or unlink
// can overwrite the value.
std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// "saves/a.txt" gives "saves", "/a.txt" gives "/" and a bare "a.txt" gives ".", so the result is
// never empty.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One write may take fewer bytes than offered: if 4 of 10 are taken, p moves on by 4 and the loop
// offers the other 6. A call interrupted by a signal (EINTR) is simply repeated.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long n = systemCalls().write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The error code is dropped on purpose of the final check: a folder that was already there counts
// as success.
bool createDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return isDirectory(path);
}

std::optional<std::string> read(const std::string& path, std::size_t maxBytes,
                                std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot open", path));
        return std::nullopt;
    }
    struct stat st {};
    // Only a regular file has a size that can be relied on for the limit and the buffer below;
    // folders and pipes are turned away.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, path + ": not a regular file");
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        setError(error, path + ": " + std::to_string(st.st_size) + " bytes, more than the " +
                            std::to_string(maxBytes) + " allowed");
        ::close(fd);
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A file that grew while we read is cut at the size we checked; one that shrank is shorter.
    out.resize(got);
    ::close(fd);
    return out;
}

bool writeAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    const std::string dir = parentOf(path);
    // The process id separates processes and the atomic counter separates threads and calls within
    // one. Staying in the target's folder keeps both names on one file system, which rename
    // requires.
    const std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." +
                            std::to_string(counter.fetch_add(1));
    const SystemCalls& sys = systemCalls();
    int fd = sys.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, errnoText("cannot create", tmp));
        return false;
    }
    bool ok = writeAll(fd, bytes);
    if (!ok) setError(error, errnoText("cannot write", tmp));
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on a file whose contents were never stored.
    if (ok && sys.fsync(fd) != 0) {
        setError(error, errnoText("cannot sync", tmp));
        ok = false;
    }
    // Runs after a failed write or sync too, so the descriptor is released; testing ok second
    // keeps the first error's text.
    if (sys.close(fd) != 0 && ok) {
        setError(error, errnoText("cannot close", tmp));
        ok = false;
    }
    if (ok && sys.rename(tmp.c_str(), path.c_str()) != 0) {
        setError(error, errnoText("cannot rename onto", path));
        ok = false;
    }
    if (!ok) {
        sys.unlink(tmp.c_str());
        return false;
    }
    // The rename is only durable once the folder entry is on disk too.
    int dfd = sys.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    // The target already holds the new contents here, so the outcome of the folder sync does not
    // alter the result.
    if (dfd >= 0) {
        sys.fsync(dfd);
        sys.close(dfd);
    }
    return true;
}

// The whole file passes through memory, with a cap of 1 << 30 = 1073741824 bytes.
bool copyAtomic(const std::string& src, const std::string& dst, std::string* error) {
    auto bytes = read(src, std::size_t{1} << 30, error);
    if (!bytes) return false;
    return writeAtomic(dst, *bytes, error);
}

// An existing target is replaced. rename does not work across file systems, and nothing is synced
// here.
bool move(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        setError(error, errnoText("cannot move " + from + " to", to));
        return false;
    }
    return true;
}

bool remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

// "saves/" and "/a.txt" give "saves/a.txt"; an empty dir gives the name without its leading
// slashes.
std::string join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    while (!out.empty() && out.back() == '/') out.pop_back();
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (out.empty()) return std::string(name);
    out += '/';
    out += name;
    return out;
}

}  // namespace md::files
