// Runs the test program itself again as a child process, for a case that needs a fresh process (a
// load in a new program, the state guard seen from outside).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Self run: this test program with the filter and extra arguments, its environment plus the extra
// entries ("NAME=value"), its output and errors into the log; its exit status (-1 when it did not
// run or did not exit). The child runs its cases whole: this run's report file and its shard
// variables (set by a runner that splits the cases over processes) are not handed down.
int self_run(const std::string& filter, const std::vector<std::string>& extra_env, const std::filesystem::path& log,
             const std::vector<std::string>& extra_args = {});
