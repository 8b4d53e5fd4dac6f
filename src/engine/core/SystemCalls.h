#pragma once
// The few system calls the atomic file writer makes, behind one table. The game always runs on
// the real calls; a test swaps in its own table to see the order they come in (the data synced
// before the rename that makes it the file) or to make one of them fail, which a real disk will
// not do on request.
namespace md::files {

struct SystemCalls {
    int (*open)(const char* path, int flags, unsigned mode);
    long (*write)(int fd, const void* bytes, unsigned long count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The calls in use.
const SystemCalls& systemCalls();
// The operating system's own calls.
const SystemCalls& realSystemCalls();
// Replaces the calls in use; nullptr puts the real ones back. The table must outlive its use.
void setSystemCalls(const SystemCalls* calls);

}  // namespace md::files
