#include "platform/crash/CrashReporter.h"

#include "platform/crash/CrashDialog.h"
#include "platform/crash/CrashReportFile.h"
#include "platform/crash/CrashTest.h"

// The stack is walked with the compiler's own unwinder (libgcc_s, mapped in
// every C++ program already): the handler needs no library that the program
// would otherwise load at its start, and loads none on a crash, where the
// dynamic loader and malloc may be the very thing that faulted.
#include <unwind.h>
#include <ucontext.h>

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace lumivox::platform {

namespace {

// Everything a crash needs, made ahead of time: the handler itself only
// reads it.
struct Prepared {
    std::string reportPath;
    std::string lockPath; // taken by every process that writes the report file
    struct Line {
        std::string text; // "name               : value" or the padded name of a live field
        CrashLiveValue live = CrashLiveValue::None;
    };
    std::vector<Line> header;
    std::string exe;
    std::vector<std::string> args;
    std::vector<char *> argv; // into args, with the kind and offset slots
    int frozenSeconds = 60;
};

constexpr int MaxFrames = 128;
struct Frames {
    std::uintptr_t ip[MaxFrames];
    int count = 0;
};

std::atomic<bool> g_installed{false};
std::atomic<Prepared *> g_prepared{nullptr};
std::mutex g_mutex; // handlers and preparation
std::vector<CrashExceptionHandler> g_handlers;
std::vector<std::string> g_programArgs;
std::vector<Prepared *> *g_retired = nullptr; // a crash may still read an old one
std::atomic<pid_t> g_handlingTid{0};
std::atomic<int> g_topLevelWindows{0};
pid_t g_guiTid = 0;
QtMessageHandler g_previousMessageHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

// Buffers of the handler: no allocation once a crash is under way.
Frames g_frames;
// The frozen GUI thread's stack, handed from its signal handler to the
// watchdog thread: only the side that moved the state on touches the frames.
enum FrozenCapture : int { Idle, Requested, Capturing, Captured };
Frames g_frozenFrames;
std::atomic<int> g_frozenCapture{Idle};
char g_maps[1 << 20];
char g_copy[64 * 1024];
bool g_writeFailed = false; // of the report being written: set by put()
// The memory file that each report is rendered into and that the dialog
// inherits. It is made once at installation and stays open, so that its
// number is never one that another thread has just closed and that the
// handler would then share with that thread's stale use of it.
int g_rawFd = -1;
char g_kindSlot[16];
char g_offsetSlot[32];
char g_rawSlot[16];
char g_classText[512];
char g_messageText[4096];
uint8_t g_altStack[256 * 1024];

const int FatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

int frozenCaptureSignal() { return SIGRTMIN + 5; }

pid_t currentTid() { return pid_t(syscall(SYS_gettid)); }

// ---- async-signal-safe output ----

void put(int fd, const char *s, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            g_writeFailed = true;
            return;
        }
        s += w;
        n -= std::size_t(w);
    }
}
void put(int fd, const char *s) { put(fd, s, std::strlen(s)); }

void putHex(int fd, std::uint64_t v, int width = 16)
{
    char b[20];
    b[0] = '0';
    b[1] = 'x';
    for (int i = 0; i < width; ++i) b[2 + i] = "0123456789abcdef"[(v >> ((width - 1 - i) * 4)) & 15];
    put(fd, b, std::size_t(2 + width));
}

void putShortHex(int fd, std::uint64_t v)
{
    int width = 1;
    while (width < 16 && (v >> (width * 4)) != 0) ++width;
    putHex(fd, v, width);
}

void formatDec(char *out, std::size_t size, long long v)
{
    char b[24];
    int n = 0;
    const bool neg = v < 0;
    unsigned long long u = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        b[n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    std::size_t k = 0;
    if (neg && k + 1 < size) out[k++] = '-';
    while (n > 0 && k + 1 < size) out[k++] = b[--n];
    out[k] = 0;
}

void putDec(int fd, long long v)
{
    char b[24];
    formatDec(b, sizeof b, v);
    put(fd, b);
}

void putField(int fd, const char *name, const char *value)
{
    put(fd, name);
    for (std::size_t n = std::strlen(name); n < 19; ++n) put(fd, " ");
    put(fd, ": ");
    put(fd, value);
    put(fd, "\n");
}

long openFileDescriptors()
{
    const int dir = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return -1;
    long count = 0;
    alignas(8) char buf[4096];
    for (;;) {
        const long n = syscall(SYS_getdents64, dir, buf, sizeof buf);
        if (n <= 0) break;
        for (long pos = 0; pos < n;) {
            const auto reclen = *reinterpret_cast<const unsigned short *>(buf + pos + 16);
            const char *name = buf + pos + 19;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) ++count;
            pos += reclen;
        }
    }
    ::close(dir);
    return count - 1; // not the one that lists them
}

// ---- the loaded modules, from /proc/self/maps ----

std::size_t readMaps()
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    std::size_t len = 0;
    while (len < sizeof g_maps - 1) {
        const ssize_t r = ::read(fd, g_maps + len, sizeof g_maps - 1 - len);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        len += std::size_t(r);
    }
    ::close(fd);
    g_maps[len] = 0;
    return len;
}

std::uint64_t parseHex(const char *&p)
{
    std::uint64_t v = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') v = v * 16 + std::uint64_t(c - '0');
        else if (c >= 'a' && c <= 'f') v = v * 16 + std::uint64_t(c - 'a' + 10);
        else return v;
    }
}

struct MapLine {
    std::uint64_t start = 0, end = 0, offset = 0;
    const char *path = nullptr; // up to the end of the line
    std::size_t pathLen = 0;
    const char *line = nullptr;
    std::size_t lineLen = 0;
};

// Calls f for each mapping of a file; f answers false to stop.
template <class F>
void forEachMapping(std::size_t len, F &&f)
{
    const char *p = g_maps;
    const char *end = g_maps + len;
    while (p < end) {
        const char *eol = p;
        while (eol < end && *eol != '\n') ++eol;
        MapLine m;
        m.line = p;
        m.lineLen = std::size_t(eol - p);
        const char *q = p;
        m.start = parseHex(q);
        if (*q == '-') ++q;
        m.end = parseHex(q);
        while (q < eol && *q == ' ') ++q;
        while (q < eol && *q != ' ') ++q; // perms
        while (q < eol && *q == ' ') ++q;
        m.offset = parseHex(q);
        const char *slash = q;
        while (slash < eol && *slash != '/') ++slash;
        if (slash < eol) {
            m.path = slash;
            m.pathLen = std::size_t(eol - slash);
            if (!f(m)) return;
        }
        p = eol + 1;
    }
}

// The module (file and load base) that holds an address.
bool findModule(std::size_t len, std::uint64_t ip, MapLine &hit, std::uint64_t &base)
{
    bool found = false;
    forEachMapping(len, [&](const MapLine &m) {
        if (ip >= m.start && ip < m.end) {
            hit = m;
            found = true;
            return false;
        }
        return true;
    });
    if (!found) return false;
    base = hit.start - hit.offset;
    forEachMapping(len, [&](const MapLine &m) {
        if (m.pathLen == hit.pathLen && std::memcmp(m.path, hit.path, m.pathLen) == 0 && m.offset == 0) {
            base = m.start;
            return false;
        }
        return true;
    });
    return true;
}

// ---- the stack ----

// The instruction at which a signal's context stopped.
std::uintptr_t contextIp(void *ucontext)
{
    const auto *uc = static_cast<const ucontext_t *>(ucontext);
#if defined(__x86_64__)
    return std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return std::uintptr_t(uc->uc_mcontext.pc);
#else
#error "the crash reporter needs the instruction pointer of a signal's context"
#endif
}

struct StackWalk {
    Frames *out;
    std::uintptr_t start; // the signal's instruction: record from its frame on
    bool recording;       // false while walking the handler's own frames
    bool skipFirst;       // leave out the caller of _Unwind_Backtrace
};

_Unwind_Reason_Code collectFrame(_Unwind_Context *context, void *arg)
{
    auto *walk = static_cast<StackWalk *>(arg);
    if (walk->skipFirst) {
        walk->skipFirst = false;
        return _URC_NO_REASON;
    }
    const std::uintptr_t ip = _Unwind_GetIP(context);
    if (!walk->recording) {
        // The signal's frame is the one that the kernel's trampoline
        // returns to, at exactly the interrupted instruction.
        if (ip != walk->start) return _URC_NO_REASON;
        walk->recording = true;
    }
    if (ip == 0) return _URC_END_OF_STACK;
    Frames &out = *walk->out;
    out.ip[out.count++] = ip;
    return out.count < MaxFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
}

// The stack from the interrupted instruction of a signal's context on (the
// handler's frames are left out) or, without a context, from the caller's
// handler on (this function's own frame is left out). Frame 0 of a signal
// is the instruction itself, every other frame its return address.
__attribute__((noinline)) void captureStack(void *ucontext, Frames &out)
{
    out.count = 0;
    StackWalk walk{&out, 0, true, true};
    if (ucontext) {
        walk.start = contextIp(ucontext);
        if (walk.start == 0) return; // a call through a null pointer: nothing to walk
        walk.recording = false;
    }
    _Unwind_Backtrace(&collectFrame, &walk);
    // An unwinder that cannot pass the signal's trampoline still names the
    // interrupted instruction.
    if (ucontext && out.count == 0) out.ip[out.count++] = walk.start;
}

struct CrashEvent {
    const char *kind = "crash";
    const char *exceptionClass = "";
    const char *message = "";
    int signal = 0;
    const void *address = nullptr;
    bool hasAddress = false;
    // A signal sent by a process (kill, sigqueue, tgkill): who sent it.
    bool hasSender = false;
    pid_t senderPid = 0;
    uid_t senderUid = 0;
    pid_t tid = 0;
    const Frames *frames = nullptr;
};

// Writes the raw report to fd.
void renderRawReport(int fd, const Prepared &p, const CrashEvent &e, long fds)
{
    char num[24];
    put(fd, "--- report ---\n");
    for (const Prepared::Line &l : p.header) {
        put(fd, l.text.data(), l.text.size());
        switch (l.live) {
        case CrashLiveValue::None: break;
        case CrashLiveValue::OpenFileDescriptors: putDec(fd, fds); break;
        case CrashLiveValue::TopLevelWindows: putDec(fd, g_topLevelWindows.load()); break;
        }
        put(fd, "\n");
    }
    putField(fd, "report kind", e.kind);
    putField(fd, "exception class", e.exceptionClass);
    putField(fd, "exception message", e.message);
    if (e.signal != 0) {
        formatDec(num, sizeof num, e.signal);
        putField(fd, "signal", num);
    }
    if (e.hasSender) {
        put(fd, "sent by            : process ");
        putDec(fd, e.senderPid);
        put(fd, ", user ");
        putDec(fd, e.senderUid);
        put(fd, "\n");
    } else if (e.hasAddress) {
        put(fd, "faulting address   : ");
        putHex(fd, reinterpret_cast<std::uintptr_t>(e.address));
        put(fd, "\n");
    }
    put(fd, "thread             : ");
    putDec(fd, e.tid);
    put(fd, e.tid == g_guiTid ? " (GUI thread)\n" : "\n");
    put(fd, "process            : ");
    putDec(fd, getpid());
    put(fd, "\n");
    putField(fd, "executable", p.exe.c_str());

    const std::size_t mapsLen = readMaps();
    put(fd, "\nstack:\n");
    for (int i = 0; e.frames && i < e.frames->count; ++i) {
        const std::uint64_t ip = e.frames->ip[i];
        put(fd, "#");
        if (i < 10) put(fd, "0");
        putDec(fd, i);
        put(fd, " ");
        putHex(fd, ip);
        MapLine m;
        std::uint64_t base = 0;
        if (findModule(mapsLen, ip, m, base)) {
            const char *name = m.path + m.pathLen;
            while (name > m.path && name[-1] != '/') --name;
            put(fd, " ");
            put(fd, name, std::size_t(m.path + m.pathLen - name));
            put(fd, "+");
            putShortHex(fd, ip - base);
        }
        put(fd, "\n");
    }
    put(fd, "\nmodules:\n");
    forEachMapping(mapsLen, [&](const MapLine &m) {
        put(fd, m.line, m.lineLen);
        put(fd, "\n");
        return true;
    });
    put(fd, "--- end of report ---\n");
}

// The lock on the report file that every writer of it takes (a file beside
// it, which is never replaced; the report file itself is). A holder that
// does not let go within seconds (a stopped process, or this process
// itself when it crashed while holding it) is not waited for.
int lockReportFile(const Prepared &p)
{
    const int fd = ::open(p.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    for (int i = 0; i < 1000; ++i) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return fd; // unlocked: the report is still written
}

void unlockReportFile(int lock)
{
    if (lock >= 0) ::close(lock); // closing releases the lock
}

// Appends the report of raw (a file holding the rendered report, or -1 to
// render it into the report file itself) to the report file under its
// lock, in one piece after the reports of other processes. A report that
// cannot be written completely (full disk, read-only folder) is cut off
// again: the file stays as it was. Answers the offset at which the report
// begins, or -1.
long long appendToReportFile(const Prepared &p, int raw, const CrashEvent &e, long fds)
{
    const int lock = lockReportFile(p);
    // The report holds the memory map, with the user's paths: for the
    // user's eyes only, also when an older version made the file. A pipe or
    // a device where the file belongs would keep the handler waiting (for a
    // reader, or for one that reads on): opened without waiting, only a
    // regular file takes the report.
    const int fd = ::open(p.reportPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        unlockReportFile(lock);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        unlockReportFile(lock);
        return -1;
    }
    ::fchmod(fd, 0600);
    long long offset = ::lseek(fd, 0, SEEK_END);
    g_writeFailed = offset < 0;
    if (raw < 0) {
        renderRawReport(fd, p, e, fds);
    } else {
        for (off_t at = 0; !g_writeFailed;) {
            const ssize_t n = ::pread(raw, g_copy, sizeof g_copy, at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) g_writeFailed = true;
            if (n <= 0) break;
            put(fd, g_copy, std::size_t(n));
            at += n;
        }
    }
    if (g_writeFailed) {
        if (offset >= 0) ::ftruncate(fd, offset);
        offset = -1;
    }
    ::close(fd);
    unlockReportFile(lock);
    return offset;
}

// Starts the crash dialog and waits for it; answers its exit code (-1 when
// it could not run). The dialog reads its own report from raw, which it
// inherits, and finds it in the report file by its content: the reports of
// other processes may move it meanwhile.
int runDialog(Prepared &p, const char *kind, long long offset, int raw)
{
    std::strncpy(g_kindSlot, kind, sizeof g_kindSlot - 1);
    formatDec(g_offsetSlot, sizeof g_offsetSlot, offset);
    formatDec(g_rawSlot, sizeof g_rawSlot, raw);
    pid_t pid = 0;
    // Only the dialog inherits the report, no program started otherwise.
    if (raw >= 0) ::fcntl(raw, F_SETFD, 0);
    const int spawned = posix_spawn(&pid, p.exe.c_str(), nullptr, nullptr, p.argv.data(), environ);
    if (raw >= 0) ::fcntl(raw, F_SETFD, FD_CLOEXEC);
    if (spawned != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

[[noreturn]] void endWithSignal(int sig)
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// Only one report at a time. A fault of the handler itself ends the process
// at once; other threads that crash meanwhile wait for the first report.
void enterHandler(int sig)
{
    const pid_t me = currentTid();
    for (;;) {
        pid_t expected = 0;
        if (g_handlingTid.compare_exchange_strong(expected, me)) return;
        if (expected == me) endWithSignal(sig);
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic exception)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "signal";
    }
}

// Writes the report and shows the dialog; answers the dialog's exit code.
// The report is made in memory first, so that the dialog shows it also
// when the report file cannot take it.
int writeReportAndRunDialog(Prepared &p, const CrashEvent &e)
{
    // The reporter's own memory file is none of the program's.
    const long fds = openFileDescriptors() - (g_rawFd >= 0 ? 1 : 0);
    int raw = g_rawFd;
    if (raw >= 0) {
        g_writeFailed = false;
        // A frozen program that went on may report again: the file holds
        // the newest report only.
        if (::ftruncate(raw, 0) == 0 && ::lseek(raw, 0, SEEK_SET) == 0) renderRawReport(raw, p, e, fds);
        else raw = -1;
    }
    const long long offset = appendToReportFile(p, raw, e, fds);
    return runDialog(p, e.kind, offset, raw);
}

// The report and the dialog of a crash; the caller ends the process.
void reportCrash(CrashEvent &e)
{
    if (CrashHandlerFaultRequested()) CrashHandlerFaultForTest();
    Prepared *p = g_prepared.load();
    if (!p) return;
    e.tid = currentTid();
    writeReportAndRunDialog(*p, e);
}

void onFatalSignal(int sig, siginfo_t *info, void *ucontext)
{
    enterHandler(sig);
    captureStack(ucontext, g_frames);
    CrashEvent e;
    e.exceptionClass = signalName(sig);
    e.message = sig == SIGABRT ? "the program was aborted" : "the program made an invalid access or operation";
    e.signal = sig;
    if (info && info->si_code <= 0) {
        // Sent by a process, not raised by a fault: si_addr would be the
        // sender's pid read as an address.
        e.hasSender = true;
        e.senderPid = info->si_pid;
        e.senderUid = info->si_uid;
    } else if (sig != SIGABRT && info) {
        e.address = info->si_addr;
        e.hasAddress = true;
    }
    e.frames = &g_frames;
    reportCrash(e);
    endWithSignal(sig);
}

void copyText(char *out, std::size_t size, const char *text)
{
    std::strncpy(out, text ? text : "", size - 1);
    out[size - 1] = 0;
}

void onTerminate()
{
    enterHandler(SIGABRT);
    captureStack(nullptr, g_frames);
    copyText(g_classText, sizeof g_classText, "std::terminate");
    copyText(g_messageText, sizeof g_messageText, "terminate called without an active exception");
    if (std::type_info *type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char *name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        copyText(g_classText, sizeof g_classText, status == 0 && name ? name : type->name());
        std::free(name);
        try {
            throw;
        } catch (const std::exception &ex) {
            copyText(g_messageText, sizeof g_messageText, ex.what());
        } catch (...) {
            // Inside the terminate handler: the report names the exception's
            // type above; a type without a message leaves that field empty.
            copyText(g_messageText, sizeof g_messageText, "");
        }
    }
    CrashEvent e;
    e.exceptionClass = g_classText;
    e.message = g_messageText;
    e.signal = SIGABRT;
    e.frames = &g_frames;
    reportCrash(e);
    endWithSignal(SIGABRT);
}

void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        if (g_previousMessageHandler) g_previousMessageHandler(type, context, text);
        else fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    const QByteArray bytes = text.toUtf8();
    fprintf(stderr, "%s\n", bytes.constData());
    enterHandler(SIGABRT);
    captureStack(nullptr, g_frames);
    copyText(g_classText, sizeof g_classText, "Qt fatal message");
    copyText(g_messageText, sizeof g_messageText, bytes.constData());
    CrashEvent e;
    e.exceptionClass = g_classText;
    e.message = g_messageText;
    e.signal = SIGABRT;
    e.frames = &g_frames;
    reportCrash(e);
    endWithSignal(SIGABRT);
}

void onFrozenCapture(int, siginfo_t *, void *ucontext)
{
    // The interrupted thread goes on afterwards: its errno stays as it was.
    const int savedErrno = errno;
    int expected = Requested;
    if (g_frozenCapture.compare_exchange_strong(expected, Capturing)) {
        captureStack(ucontext, g_frozenFrames);
        g_frozenCapture.store(Captured);
    }
    errno = savedErrno;
}

std::string padded(const QString &name)
{
    std::string s = name.toStdString();
    while (s.size() < 19) s += ' ';
    return s + ": ";
}

QString resolveReportFile(const QString &name)
{
    if (name.contains(QLatin1Char('/'))) return name;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    QString folder = n > 0 ? QFileInfo(QString::fromLocal8Bit(exe, n)).absolutePath() : QString();
    if (folder.isEmpty() || ::access(QFile::encodeName(folder).constData(), W_OK) != 0) folder = QDir::tempPath();
    return folder + QLatin1Char('/') + name;
}

CrashReportSettings collectSettings()
{
    CrashReportSettings s = CrashReportSettings::defaults();
    for (CrashExceptionHandler h : g_handlers) {
        try {
            h(s);
        } catch (...) {
            // A handler that fails leaves the report as far as it got.
        }
    }
    return s;
}

// Makes the reports of the current settings ready (under g_mutex).
void prepareLocked()
{
    if (!g_installed.load()) return;
    const CrashReportSettings s = collectSettings();
    auto *p = new Prepared;
    const QString file = resolveReportFile(s.bugReportFile);
    QDir().mkpath(QFileInfo(file).absolutePath());
    p->reportPath = QFile::encodeName(file).toStdString();
    p->lockPath = QFile::encodeName(CrashReportLockFile(file)).toStdString();
    // The file keeps the newest reports only; cut once per file and process,
    // before this process's first report.
    static std::set<std::string> trimmed;
    if (trimmed.insert(p->reportPath).second) TrimCrashReportFile(file);
    for (const CrashReportSettings::Field &f : s.headerFields) {
        Prepared::Line l;
        l.text = padded(f.name);
        if (f.live == CrashLiveValue::None) l.text += f.value.toStdString();
        l.live = f.live;
        p->header.push_back(std::move(l));
    }
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    p->exe = n > 0 ? std::string(exe, std::size_t(n)) : std::string("/proc/self/exe");
    p->frozenSeconds = s.frozenSeconds;
    p->args = {p->exe, CrashDialogSwitch, "", p->reportPath, "", "", std::to_string(s.texts.size())};
    for (const QString &t : s.texts) p->args.push_back(t.toStdString());
    p->args.push_back("--");
    for (const std::string &a : g_programArgs) p->args.push_back(a);
    for (std::size_t i = 0; i < p->args.size(); ++i) p->argv.push_back(p->args[i].data());
    p->argv[2] = g_kindSlot;
    p->argv[4] = g_offsetSlot;
    p->argv[5] = g_rawSlot;
    p->argv.push_back(nullptr);
    if (Prepared *old = g_prepared.exchange(p)) {
        if (!g_retired) g_retired = new std::vector<Prepared *>;
        g_retired->push_back(old);
    }
}

} // namespace

void InstallCrashReporter(int argc, char **argv)
{
    std::lock_guard lock(g_mutex);
    if (g_installed.exchange(true)) return;
    g_guiTid = currentTid();
    g_programArgs.assign(argv, argv + argc);
    g_rawFd = memfd_create("lumivox-crash-report", MFD_CLOEXEC);
    ReadCrashTestRequest();

    stack_t ss;
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ss.ss_flags = 0;
    sigaltstack(&ss, nullptr);

    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = &onFatalSignal;
    sigemptyset(&sa.sa_mask);
    // A second fault while reporting meets the default action.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (int sig : FatalSignals) ::sigaction(sig, &sa, nullptr);

    struct sigaction capture;
    std::memset(&capture, 0, sizeof capture);
    capture.sa_sigaction = &onFrozenCapture;
    sigemptyset(&capture.sa_mask);
    capture.sa_flags = SA_SIGINFO | SA_RESTART;
    ::sigaction(frozenCaptureSignal(), &capture, nullptr);

    g_previousTerminate = std::set_terminate(&onTerminate);
    g_previousMessageHandler = qInstallMessageHandler(&onQtMessage);
    prepareLocked();
}

bool CrashReporterInstalled() { return g_installed.load(); }

void RegisterCrashExceptionHandler(CrashExceptionHandler handler)
{
    std::lock_guard lock(g_mutex);
    g_handlers.push_back(handler);
    prepareLocked();
}

void UnregisterCrashExceptionHandler(CrashExceptionHandler handler)
{
    std::lock_guard lock(g_mutex);
    std::erase(g_handlers, handler);
    prepareLocked();
}

CrashReportSettings CurrentCrashReportSettings()
{
    std::lock_guard lock(g_mutex);
    return collectSettings();
}

QString CrashReportFileName()
{
    const Prepared *p = g_prepared.load();
    return p ? QFile::decodeName(p->reportPath.c_str()) : QString();
}

void SetCrashTopLevelWindowCount(int count) { g_topLevelWindows.store(count); }

bool ReportFrozenGuiThread()
{
    Prepared *p = g_prepared.load();
    if (!p) return false;
    enterHandler(SIGABRT);
    g_frozenCapture.store(Requested);
    if (syscall(SYS_tgkill, getpid(), g_guiTid, frozenCaptureSignal()) == 0) {
        for (int i = 0; i < 200 && g_frozenCapture.load() != Captured; ++i) {
            const timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    // A capture that has not begun by now is called off; one under way is
    // waited for, so that its frames are never read half-written.
    int expected = Requested;
    if (!g_frozenCapture.compare_exchange_strong(expected, Idle)) {
        while (g_frozenCapture.load() != Captured) {
            const timespec pause{0, 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
    }
    CrashEvent e;
    e.kind = "frozen";
    e.exceptionClass = "frozen";
    e.message = "the GUI thread processes no events";
    e.tid = g_guiTid;
    e.frames = g_frozenCapture.load() == Captured ? &g_frozenFrames : nullptr;
    const int answer = writeReportAndRunDialog(*p, e);
    g_frozenCapture.store(Idle);
    g_handlingTid.store(0);
    // 0: go on waiting for the program; else it is closed (or restarted by the dialog).
    if (answer == 0 || answer == -1) return false;
    endWithSignal(SIGABRT);
}

} // namespace lumivox::platform
