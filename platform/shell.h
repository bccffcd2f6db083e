// Opening web addresses and folders in the desktop's default programs, and starting a program
// without a shell: the text never passes through a command line, so it cannot change the command.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {

// Shell runner: starts a program (looked up in PATH) with its arguments; true when it started.
using shell_runner_fn = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

// Spawn detached: starts the program with the arguments as one argument vector (no shell), in
// its own process that is not waited for (no child is left behind to reap); false when the
// program cannot be found or executed.
bool spawn_detached(const std::string& program, const std::vector<std::string>& args);

// Shell open: hands one target (a web address or an absolute folder path, already checked by
// the caller) to the desktop's opener "xdg-open" through the runner; false when it did not start.
bool shell_open_os(const std::string& target);

// Set shell runner: replaces the runner that shell_open_os uses (tests); an empty one restores
// spawn_detached. Returns the runner that was in place (empty for the default).
shell_runner_fn set_shell_runner(shell_runner_fn fn);

// Shell folder inside: the folder exists and, with every link resolved, is root or lies below
// root; canonical receives its resolved path.
bool shell_folder_inside(const std::string& folder, const std::string& root, std::string& canonical);

}  // namespace plat
