/*
 * Builds the child's environment and arguments as owned strings, starts the running executable on
 * them with its output sent to the log, then blocks until it ends and turns its wait status into
 * the result.
 */
#include "self_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>

extern char** environ;

int self_run(const std::string& filter, const std::vector<std::string>& extra_env, const std::filesystem::path& log,
             const std::vector<std::string>& extra_args)
{
    // The child's report must not take the place of this run's, and a shard's share of the cases
    // would leave the child's one case to another shard: none of it is run then.
    static const std::string_view dropped[] = {"GTEST_OUTPUT=", "GTEST_SHARD_INDEX=", "GTEST_TOTAL_SHARDS=",
                                               "GTEST_SHARD_STATUS_FILE="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        bool keep = true;
        // The match is at position 0 and includes the "=", so a longer name such as
        // GTEST_OUTPUT_DIR= is kept.
        for (std::string_view d : dropped)
            keep = keep && v.rfind(d, 0) != 0;
        if (keep)
            env.emplace_back(v);
    }
    // Added after the filtering, so a caller can still give the child its own GTEST_OUTPUT=.
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    // Pointers are taken only once env is complete: growing it later could move the strings and
    // leave them dangling.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args{exe, "--gtest_filter=" + filter};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    const std::string log_path = log.string();
    posix_spawn_file_actions_addopen(&acts, STDOUT_FILENO, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open: stderr then shares the log's file offset, and neither stream
    // overwrites the other.
    posix_spawn_file_actions_adddup2(&acts, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int err = posix_spawn(&pid, exe.c_str(), &acts, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acts);
    if (err != 0)
        return -1;
    int st = 0;
    waitpid(pid, &st, 0);
    // An exit code of 3 returns 3; death by a signal returns -1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
