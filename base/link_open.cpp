#include "base/link_open.h"

#include <chrono>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "base/utf.h"
#include "platform/shell.h"

namespace {

// Registered handlers, in registration order.
std::vector<link_handler_fn>& handlers()
{
    static std::vector<link_handler_fn> h;
    return h;
}

// Characters that mean something to a shell and are never needed in our links.
constexpr std::u16string_view shell_chars = u"`$;|<>\"'{}^";

// Starts with (ASCII case-blind): the text begins with the lower-case prefix.
bool starts_with_ci(std::u16string_view s, std::u16string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = s[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Is control: C0 and C1 controls, and the marks that reorder text on screen.
bool is_control(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Is space: the blanks that would split a command line.
bool is_space(char16_t c) { return c == u' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B); }

// Web address: printable ASCII only, no shell characters, a non-empty rest after the scheme.
bool web_address_ok(std::u16string_view s, size_t scheme_len)
{
    if (s.size() <= scheme_len)
        return false;
    for (char16_t c : s)
        if (c <= 0x20 || c >= 0x7F || c == u'\\' || shell_chars.find(c) != std::u16string_view::npos)
            return false;
    return true;
}

// Folder text: no controls, blanks or shell characters in the part that came from the link.
bool folder_text_ok(std::u16string_view s)
{
    for (char16_t c : s)
        if (is_control(c) || is_space(c) || shell_chars.find(c) != std::u16string_view::npos)
            return false;
    return true;
}

}  // namespace

void add_link_handler(link_handler_fn fn)
{
    if (fn)
        handlers().push_back(std::move(fn));
}

void link_handlers_clear() { handlers().clear(); }

bool open_link(const char16_t* target)
{
    if (!target || !*target)
        return false;
    std::u16string_view v(target);
    if (v.size() > static_cast<size_t>(link_max_len))
        return false;
    Str t(v);
    if (t.len() >= 3 && t.at(0) == u'.' && (t.at(1) == u'/' || t.at(1) == u'\\')) {
        t.erase_front(2);
        t.prepend(exe_dir());
    }
    // A copy: a handler may register another handler while it runs.
    const std::vector<link_handler_fn> hs = handlers();
    for (auto it = hs.rbegin(); it != hs.rend(); ++it) {
        bool result = false;
        if ((*it)(t, result))
            return result;
    }
    return shell_open(t);
}

bool open_link(const Str& target) { return open_link(target.c_str()); }

bool shell_open(const Str& target)
{
    std::optional<std::string> os = link_os_target(target);
    return os && plat::shell_open_os(*os);
}

std::optional<std::string> link_os_target(const Str& target)
{
    std::u16string_view s = target.view();
    if (s.empty() || s.size() > static_cast<size_t>(link_max_len))
        return std::nullopt;
    if (starts_with_ci(s, u"https://"))
        return web_address_ok(s, 8) ? std::optional(utf8_from_wcs(s)) : std::nullopt;
    if (starts_with_ci(s, u"http://"))
        return web_address_ok(s, 7) ? std::optional(utf8_from_wcs(s)) : std::nullopt;
    // Any other scheme ("file:", "mailto:", a drive letter) is refused.
    size_t colon = s.find(u':');
    if (colon != std::u16string_view::npos && s.find_first_of(u"/\\") > colon)
        return std::nullopt;
    const Str& root = exe_dir();
    std::u16string_view rel = s;
    if (s.substr(0, static_cast<size_t>(root.len())) == root.view())
        rel = s.substr(static_cast<size_t>(root.len()));
    if (!folder_text_ok(rel))
        return std::nullopt;
    std::string native = path_native(target);
    if (native.empty() || native[0] != '/')
        native = path_native(root) + native;
    std::string canonical;
    if (!plat::shell_folder_inside(native, path_native(root), canonical))
        return std::nullopt;
    return canonical;
}

uint32_t steady_ms()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

const Str& path_sep()
{
    static const Str s(u"/");
    return s;
}

const Str& sfx_dir()
{
    static const Str s(u"sfx/");
    return s;
}
