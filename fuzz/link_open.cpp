// Fuzz target: any link text either reaches a registered handler, is refused, or gives the
// desktop's opener a web address of plain URL characters or a folder below the program folder.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/link_open.h"
#include "base/path.h"
#include "platform/shell.h"

namespace {

// Program root: the resolved program folder ("" when it cannot be resolved).
std::string program_root()
{
    char buf[PATH_MAX];
    return realpath(path_native(exe_dir()).c_str(), buf) ? std::string(buf) : std::string();
}

// Checks what the opener would get; aborts on anything unsafe.
bool check_target(const std::string& program, const std::vector<std::string>& args)
{
    static const std::string root = program_root();
    if (program != "xdg-open" || args.size() != 1)
        std::abort();
    const std::string& t = args[0];
    std::string lower = t.substr(0, 8);
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) {
        for (unsigned char c : t)
            if (c <= 0x20 || c >= 0x7F || std::string_view("`$;|<>\"'{}^\\").find(char(c)) != std::string_view::npos)
                std::abort();
        return true;
    }
    if (root.empty() || t.compare(0, root.size(), root) != 0 || (t.size() > root.size() && t[root.size()] != '/'))
        std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (plat::set_shell_runner(check_target), true);
    (void)installed;
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    open_link(text.c_str());
    return 0;
}
