// Runs a command in a session of its own and measures it with every process
// it starts (the web engine's helper processes included): wall time, CPU
// time of all of them, and the peak of their summed resident memory. The
// processes are sampled from /proc every 2 ms; the CPU time of a process is
// its last sample (a helper's last 2 ms may be missed), and resident memory
// counts pages shared between processes once per process.
//   lumivox_process_tree_usage [--limit SECONDS] COMMAND [ARG ...]
// Prints: "<wall s> s <cpu s> s cpu <peak KiB> KiB <processes> processes".
// With a limit, a command still running after it is killed with every
// process of its session, and the tool prints "FAILED ..." and exits with 1.
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Sample {
    double cpuSeconds = 0;
    long rssKiB = 0;
};

// The session, CPU ticks and resident pages of one process; false when it
// is gone or belongs to another session.
bool sampleOf(pid_t pid, pid_t session, Sample &out)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[1024];
    const ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return false;
    buf[n] = 0;
    const char *p = std::strrchr(buf, ')');
    if (!p) return false;
    // Fields after the name: state ppid pgrp session ... utime(14) stime(15) ... rss(24).
    long long f[30] = {};
    int i = 3;
    for (const char *q = p + 2; *q && i < 30;) {
        while (*q == ' ') ++q;
        if (i == 3) {
            ++q; // state
        } else {
            f[i] = std::strtoll(q, nullptr, 10);
        }
        while (*q && *q != ' ') ++q;
        ++i;
    }
    if (f[6] != session) return false;
    static const long ticks = sysconf(_SC_CLK_TCK);
    static const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
    out.cpuSeconds = double(f[14] + f[15]) / double(ticks);
    out.rssKiB = long(f[24]) * pageKiB;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    double limit = 0;
    if (argc > 2 && std::strcmp(argv[1], "--limit") == 0) {
        limit = std::atof(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [--limit SECONDS] COMMAND [ARG ...]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (child < 0) return 1;
    std::map<pid_t, double> cpu; // last CPU time seen per process
    long peakKiB = 0;
    int status = 0;
    for (;;) {
        long total = 0;
        const bool overdue =
            limit > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit;
        if (DIR *d = opendir("/proc")) {
            while (dirent *e = readdir(d)) {
                const pid_t pid = pid_t(std::atoi(e->d_name));
                Sample s;
                if (pid > 0 && sampleOf(pid, child, s)) {
                    cpu[pid] = s.cpuSeconds;
                    total += s.rssKiB;
                    if (overdue) kill(pid, SIGKILL);
                }
            }
            closedir(d);
        }
        if (overdue) {
            waitpid(child, &status, 0);
            std::printf("FAILED: still running after %.0f s; killed with its session\n", limit);
            return 1;
        }
        if (total > peakKiB) peakKiB = total;
        const pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child) break;
        if (r < 0 && errno != EINTR) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpuTotal = 0;
    for (const auto &[pid, seconds] : cpu) cpuTotal += seconds;
    std::printf("%.3f s %.3f s cpu %ld KiB %zu processes\n", wall, cpuTotal, peakKiB, cpu.size());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
