#include "engine/core/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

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

bool createDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return isDirectory(path);
}

Kind kindOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        struct stat link {};
        return ::lstat(path.c_str(), &link) == 0 ? Kind::BrokenLink : Kind::Missing;
    }
    if (S_ISREG(st.st_mode)) return Kind::Regular;
    if (S_ISDIR(st.st_mode)) return Kind::Directory;
    return Kind::Special;
}

std::string describeKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0) return "missing";
        char target[4096];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) return "a symbolic link to nothing";
        return "a symbolic link to " + std::string(target, static_cast<std::size_t>(n)) +
               ", which does not exist";
    }
    if (S_ISREG(st.st_mode)) return "a file";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "a special file";
}

int openRegular(const std::string& path, std::string* error, bool followLinks, std::size_t* size) {
    // O_NONBLOCK makes the open itself return at once on a FIFO; the type check below then
    // refuses it. Regular files ignore the flag, but it is cleared anyway so that reads behave
    // as usual on every kind of file system.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (!followLinks) flags |= O_NOFOLLOW;
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int openErrno = errno;
        struct stat st {};
        if (!followLinks && openErrno == ELOOP) {
            setError(error, path + ": a symbolic link, not a regular file");
        } else if (openErrno == ENOENT && kindOf(path) == Kind::BrokenLink) {
            setError(error, path + ": not a regular file (" + describeKind(path) + ")");
        } else if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            // A socket cannot be opened at all; say what it is rather than why open failed.
            setError(error, path + ": not a regular file (" + kindOf(st.st_mode) + ")");
        } else {
            errno = openErrno;
            setError(error, errnoText("cannot open", path));
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setError(error, errnoText("cannot inspect", path));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, path + ": not a regular file (" + kindOf(st.st_mode) + ")");
        ::close(fd);
        return -1;
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    if (size) *size = static_cast<std::size_t>(st.st_size);
    return fd;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> read(const std::string& path, std::size_t maxBytes, std::string* error) {
    std::size_t fileSize = 0;
    int fd = openRegular(path, error, true, &fileSize);
    if (fd < 0) return std::nullopt;
    if (fileSize > maxBytes) {
        setError(error, path + ": " + std::to_string(fileSize) + " bytes, more than the " +
                            std::to_string(maxBytes) + " allowed");
        ::close(fd);
        return std::nullopt;
    }
    std::string out(fileSize, '\0');
    std::size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            setError(error, errnoText("cannot read", path));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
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
    // Every failure names the file asked for: the temporary name means nothing to whoever asked.
    auto fail = [&](const std::string& why) {
        setError(error, "cannot write " + path + ": " + why);
        return false;
    };
    if (!isDirectory(dir)) {
        if (kindOf(dir) == Kind::Missing) return fail("the folder " + dir + " does not exist");
        return fail(dir + " is not a folder");
    }
    if (isDirectory(path)) return fail("a folder of that name is in the way");
    const std::string tmp =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    const SystemCalls& sys = systemCalls();
    int fd = sys.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    std::string why;
    if (!writeAll(fd, bytes))
        why = std::strerror(errno);
    else if (sys.fsync(fd) != 0)
        why = std::strerror(errno);
    if (sys.close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && sys.rename(tmp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        sys.unlink(tmp.c_str());
        return fail(why);
    }
    // The rename is only durable once the folder entry is on disk too.
    int dfd = sys.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd >= 0) {
        sys.fsync(dfd);
        sys.close(dfd);
    }
    return true;
}

namespace {

// "<name>.tmp.<pid>.<n>" as writeAtomic makes them; the process id, or 0 when it is not one.
pid_t tempOwner(std::string_view entry, std::string_view name) {
    constexpr std::string_view kTag = ".tmp.";
    if (entry.size() <= name.size() + kTag.size() || entry.substr(0, name.size()) != name ||
        entry.substr(name.size(), kTag.size()) != kTag)
        return 0;
    std::string_view rest = entry.substr(name.size() + kTag.size());
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 9 || dot + 1 == rest.size()) return 0;
    auto allDigits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1))) return 0;
    long pid = std::stol(std::string(rest.substr(0, dot)));
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool processRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::vector<std::string> removeStaleTemps(const std::string& dir,
                                          const std::vector<std::string>& names) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        for (const std::string& name : names) {
            const pid_t owner = tempOwner(entry, name);
            if (owner == 0) continue;
            // Another copy of the game may be writing this one right now.
            if (owner != ::getpid() && processRuns(owner)) break;
            const std::string path = join(dir, entry);
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::unlink(path.c_str()) == 0)
                removed.push_back(entry);
            break;
        }
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

bool copyAtomic(const std::string& src, const std::string& dst, std::string* error) {
    auto bytes = read(src, std::size_t{1} << 30, error);
    if (!bytes) return false;
    return writeAtomic(dst, *bytes, error);
}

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
