// A fresh temporary program folder for tests: exe_dir points at it while it lives, and it is removed
// (with everything written into it) afterwards, so tests never write into the repository.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "rules/hr.h"

// Temporary program directory: creates the folder, points exe_dir at it and drops any configuration
// object bound to an earlier folder; the destructor undoes all of it.
class temp_program_dir_t {
public:
    temp_program_dir_t();
    ~temp_program_dir_t();
    temp_program_dir_t(const temp_program_dir_t&) = delete;
    temp_program_dir_t& operator=(const temp_program_dir_t&) = delete;

    // The folder on disk.
    const std::filesystem::path& path() const { return root_; }
    // The folder as the program names it (ending in "/").
    Str dir() const;
    // A path below the folder as the program names it.
    Str file(std::string_view rel) const;
    // Writes bytes to a file below the folder (parents created); returns its path.
    std::filesystem::path write(std::string_view rel, std::string_view bytes) const;
    // The bytes of a file below the folder ("" when missing).
    std::string read(std::string_view rel) const;

private:
    std::filesystem::path root_;  // the temporary folder
    std::filesystem::path cwd_;   // the working folder when it was made
};

// Temporary program directory test: a fixture whose every test runs in its own program folder.
// House rules guard: every house rule variable as it was, put back when the guard ends.
class hr_vars_guard_t {
public:
    hr_vars_guard_t()
    {
        for (const hr_t& r : hr_tbl)
            if (r.var != nullptr)
                vals_.push_back(*r.var);
    }
    ~hr_vars_guard_t()
    {
        size_t k = 0;
        for (const hr_t& r : hr_tbl)
            if (r.var != nullptr && k < vals_.size())
                *r.var = vals_[k++];
    }
    hr_vars_guard_t(const hr_vars_guard_t&) = delete;
    hr_vars_guard_t& operator=(const hr_vars_guard_t&) = delete;

private:
    std::vector<int32_t> vals_;
};

class TempProgramDirTest : public ::testing::Test {
protected:
    temp_program_dir_t prog;

private:
    hr_vars_guard_t hrs_;  // the house rules the case's loads and resets change, put back
};
