// Loaded into quorvel-render by the kill tests (LD_PRELOAD): counts the steps by which the
// program touches files below one folder (opening or making a file or a folder, writing,
// syncing, linking, renaming, removing) and kills the process at the Nth step, just before it
// is taken, as a kill or a power cut at that very moment would. The folder is
// QUORVEL_STEP_FOLDER, N is QUORVEL_KILL_AT_STEP; a run not killed has fewer steps than N.

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Descriptors at or above this number are never watched, so their writes and syncs are not
// counted.
constexpr int MaxWatched = 4096;
// Indexed by file descriptor; true while the descriptor refers to a file opened below the folder.
std::atomic<bool> watched[MaxWatched];
std::atomic<long> steps{0};

bool below(const char *path)
{
    // Read once, on the first call. A plain prefix comparison: any path whose text begins with the
    // folder's text counts, and with no folder set nothing does.
    static const char *folder = std::getenv("QUORVEL_STEP_FOLDER");
    return folder && path && std::strncmp(path, folder, std::strlen(folder)) == 0;
}

bool isWatched(int fd)
{
    return fd >= 0 && fd < MaxWatched && watched[fd];
}

void watch(int fd, bool on)
{
    if (fd >= 0 && fd < MaxWatched)
        watched[fd] = on;
}

// Steps are numbered from 1, so a QUORVEL_KILL_AT_STEP of 0 or unset never kills. With 3, for
// example, an open, a write and then an fsync would die on the fsync, before it runs.
void step()
{
    static const long killAt = std::atol(
        std::getenv("QUORVEL_KILL_AT_STEP") ? std::getenv("QUORVEL_KILL_AT_STEP") : "0");
    if (++steps == killAt)
        ::raise(SIGKILL);
}

// RTLD_NEXT finds the next definition after this library, the one these wrappers replace.
template <typename F> F next(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The mode argument exists only when a file may be created (O_CREAT, or all the bits of
// O_TMPFILE); otherwise it is not read.
mode_t modeOf(int flags, va_list args)
{
    const bool made = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return made ? mode_t(va_arg(args, unsigned)) : 0;
}

// The step comes before the real call, so a kill leaves the file unopened. The descriptor is
// watched only afterwards, once it is known; a failed open returns -1, which watch() ignores.
template <typename Open> int opened(Open real, const char *path, int flags, mode_t mode)
{
    const bool mine = below(path);
    if (mine)
        step();
    const int fd = real(path, flags, mode);
    if (mine)
        watch(fd, true);
    return fd;
}

} // namespace

extern "C" {

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return opened(real, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    return opened(real, path, flags, mode);
}

int openat(int dirFd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    const bool mine = below(path);
    if (mine)
        step();
    const int fd = real(dirFd, path, flags, mode);
    if (mine)
        watch(fd, true);
    return fd;
}

int openat64(int dirFd, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    const bool mine = below(path);
    if (mine)
        step();
    const int fd = real(dirFd, path, flags, mode);
    if (mine)
        watch(fd, true);
    return fd;
}

// Unwatched before closing, so a later open that reuses the number is not counted unless it too is
// below the folder.
int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    watch(fd, false);
    return real(fd);
}

// Only writes to descriptors opened below the folder are counted; writes to other descriptors pass
// through uncounted.
ssize_t write(int fd, const void *data, size_t length)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (isWatched(fd))
        step();
    return real(fd, data, length);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (isWatched(fd))
        step();
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (isWatched(fd))
        step();
    return real(fd);
}

int syncfs(int fd)
{
    static const auto real = next<int (*)(int)>("syncfs");
    if (isWatched(fd))
        step();
    return real(fd);
}

// Counted when either the source or the destination is below the folder.
int rename(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    if (below(from) || below(to))
        step();
    return real(from, to);
}

// Only the new name is checked, since that is what appears below the folder.
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, int)>("linkat");
    if (below(to))
        step();
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char *path)
{
    static const auto real = next<int (*)(const char *)>("unlink");
    if (below(path))
        step();
    return real(path);
}

int mkdir(const char *path, mode_t mode)
{
    static const auto real = next<int (*)(const char *, mode_t)>("mkdir");
    if (below(path))
        step();
    return real(path, mode);
}

} // extern "C"
