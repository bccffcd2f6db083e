#include "temp_program_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "base/ini.h"
#include "base/path.h"
#include "base/utf.h"

temp_program_dir_t::temp_program_dir_t() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ombrath-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary program folder");
    root_ = tmpl;
    std::error_code ec;
    cwd_ = std::filesystem::current_path(ec);
    config_close();
    exe_dir_override(str_from_utf8(root_.c_str()));
}

temp_program_dir_t::~temp_program_dir_t() {
    // The configuration bound to this folder writes itself here, before the folder goes.
    config_close();
    exe_dir_override(Str());
    std::error_code ec;
    // Opening the scripts moves the working folder into the program folder: a test that does not
    // move it back would leave every later test in a folder that is gone.
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec && cwd.string().rfind(root_.string(), 0) == 0)
        std::filesystem::current_path(cwd_, ec);
    std::filesystem::remove_all(root_, ec);
}

Str temp_program_dir_t::dir() const { return exe_dir(); }

Str temp_program_dir_t::file(std::string_view rel) const {
    return str_cat(exe_dir(), str_from_utf8_view(rel));
}

std::filesystem::path temp_program_dir_t::write(std::string_view rel, std::string_view bytes) const {
    std::filesystem::path p = root_ / std::filesystem::path(std::string(rel));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string temp_program_dir_t::read(std::string_view rel) const {
    std::ifstream in(root_ / std::filesystem::path(std::string(rel)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
