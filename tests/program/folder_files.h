// The files of a save folder as bytes by their path inside it: read whole, written back, compared.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace folder_files {

using files_t = std::map<std::string, std::string>;

// The files below a folder by their path inside it ("units/1001.txt"), with their bytes.
inline files_t files_of(const std::filesystem::path& root)
{
    files_t out;
    for (const std::filesystem::directory_entry& e : std::filesystem::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream f(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        out[std::filesystem::relative(e.path(), root).generic_string()] = ss.str();
    }
    return out;
}

// Writes a file below a folder, parents made.
inline void put(const std::filesystem::path& dir, const std::string& rel, const std::string& bytes)
{
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << bytes;
}

// The folder made anew with exactly these files.
inline void put_all(const std::filesystem::path& dir, const files_t& files)
{
    std::filesystem::remove_all(dir);
    for (const auto& [rel, bytes] : files)
        put(dir, rel, bytes);
}

}  // namespace folder_files
