#include "platform/shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace plat {
namespace {

// The runner in use; empty means spawn_detached.
shell_runner_fn& runner()
{
    static shell_runner_fn r;
    return r;
}

// Is executable file: a regular file that we may execute.
bool is_exec_file(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Find program: the path to execute; the PATH search happens here, before forking, because
// the child of a threaded process may only make async-signal-safe calls.
std::string find_program(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return is_exec_file(program) ? program : std::string{};
    const char* env = std::getenv("PATH");
    std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t end = path.find(':', start);
        std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + program;
            if (is_exec_file(full))
                return full;
        }
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
}

// Write all raw: writes the bytes, retrying after interruptions (async-signal-safe).
void write_all_raw(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

}  // namespace

bool spawn_detached(const std::string& program, const std::vector<std::string>& args)
{
    std::string exe = find_program(program);
    if (exe.empty())
        return false;
    std::vector<std::string> strs;
    strs.reserve(args.size() + 1);
    strs.push_back(program);
    strs.insert(strs.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strs)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    sigset_t no_signals;
    sigemptyset(&no_signals);

    // The exec's error comes back through a pipe that closes by itself when the exec succeeds.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        // The grandchild is adopted by init, so nobody has to wait for the opened program.
        close(fds[0]);
        pid_t grandchild = fork();
        if (grandchild < 0) {
            int err = errno;
            write_all_raw(fds[1], &err, sizeof err);
            _exit(127);
        }
        if (grandchild > 0)
            _exit(0);
        setsid();
        sigprocmask(SIG_SETMASK, &no_signals, nullptr);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            if (devnull != STDIN_FILENO)
                close(devnull);
        }
        execv(exe.c_str(), argv.data());
        int err = errno;
        write_all_raw(fds[1], &err, sizeof err);
        _exit(127);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    do {
        got = read(fds[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(fds[0]);
    return got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool shell_open_os(const std::string& target)
{
    const shell_runner_fn& r = runner();
    return r ? r("xdg-open", {target}) : spawn_detached("xdg-open", {target});
}

shell_runner_fn set_shell_runner(shell_runner_fn fn) { return std::exchange(runner(), std::move(fn)); }

bool shell_folder_inside(const std::string& folder, const std::string& root, std::string& canonical)
{
    canonical.clear();
    char buf[PATH_MAX];
    if (!realpath(root.c_str(), buf))
        return false;
    std::string r = buf;
    if (!realpath(folder.c_str(), buf))
        return false;
    std::string f = buf;
    struct stat st {};
    if (stat(f.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    bool inside = f == r || (f.size() > r.size() && f.compare(0, r.size(), r) == 0 &&
                             (r.back() == '/' || f[r.size()] == '/'));
    if (inside)
        canonical = f;
    return inside;
}

}  // namespace plat
