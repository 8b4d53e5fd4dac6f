/*
 * Fills a table of function pointers with thin wrappers around the POSIX calls and keeps a pointer
 * to the table in use. Callers reach the system through that pointer, so swapping it redirects
 * them all.
 */
#include "engine/core/SystemCalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace md::files {
namespace {

int realOpen(const char* path, int flags, unsigned mode) {
    // open is variadic, so a wrapper with fixed parameters is needed to match the table's pointer
    // type.
    return ::open(path, flags, static_cast<mode_t>(mode));
}
long realWrite(int fd, const void* bytes, unsigned long count) {
    return static_cast<long>(::write(fd, bytes, count));
}
int realFsync(int fd) {
    return ::fsync(fd);
}
int realClose(int fd) {
    return ::close(fd);
}
int realRename(const char* from, const char* to) {
    return ::rename(from, to);
}
int realUnlink(const char* path) {
    return ::unlink(path);
}

const SystemCalls kReal{realOpen, realWrite, realFsync, realClose, realRename, realUnlink};
const SystemCalls* current = &kReal;

}  // namespace

const SystemCalls& systemCalls() {
    return *current;
}
const SystemCalls& realSystemCalls() {
    return kReal;
}
void setSystemCalls(const SystemCalls* calls) {
    current = calls ? calls : &kReal;
}

}  // namespace md::files
