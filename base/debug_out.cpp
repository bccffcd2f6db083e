#include "base/debug_out.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "base/str.h"
#include "platform/text.h"

namespace {

// Current sink; empty means standard error.
debug_sink_t& sink() {
    static debug_sink_t s;
    return s;
}

// Kinds tracked at most: past that, new kinds are shown uncounted (the table stays small).
constexpr size_t k_max_kinds = 4096;

// Repeat count of one message kind.
struct kind_count_t {
    std::u16string first;  // the first message of the kind
    int64_t seen = 0;      // messages of the kind so far
};

// Repeat table: kinds by their key, guarded (Lua's log and loaders may print from any thread).
struct repeats_t {
    std::mutex m;                                  // guards the table
    std::map<std::u16string, kind_count_t> kinds;  // counts by kind key
    bool at_exit = false;                          // the exit summary is registered
};

// The one repeat table.
repeats_t& repeats() {
    static repeats_t* r = new repeats_t;  // outlives static destruction: the exit summary uses it
    return *r;
}

// Kind key: the text with every run of digits as one '#', so "bad id 17" and "bad id 4" are one kind.
std::u16string kind_key(std::u16string_view text) {
    std::u16string k;
    k.reserve(std::min<size_t>(text.size(), 200));
    bool digits = false;
    for (char16_t c : text) {
        if (k.size() >= 200) break;
        const bool d = c >= u'0' && c <= u'9';
        if (d && digits) continue;
        k.push_back(d ? u'#' : c);
        digits = d;
    }
    return k;
}

// Blank: nothing but white space (Lua's "log" ends each line with a print of "\n").
bool blank(std::u16string_view v) {
    for (char16_t c : v)
        if (c != u' ' && c != u'\n' && c != u'\r' && c != u'\t') return false;
    return true;
}

// Writes a text as one line of standard error (UTF-8, its own line ends dropped).
void write_line(std::u16string_view v) {
    std::string out = plat::utf16_to_u8(v);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace

bool debug_repeat_admit(std::u16string_view text) {
    repeats_t& r = repeats();
    std::lock_guard<std::mutex> lock(r.m);
    std::u16string key = kind_key(text);
    auto it = r.kinds.find(key);
    if (it == r.kinds.end()) {
        if (r.kinds.size() >= k_max_kinds) return true;
        it = r.kinds.emplace(std::move(key), kind_count_t{std::u16string(text.substr(0, 200)), 0}).first;
    }
    if (++it->second.seen == debug_repeat_max + 1 && !r.at_exit) {
        r.at_exit = true;
        std::atexit(debug_repeats_flush);
    }
    return it->second.seen <= debug_repeat_max;
}

std::vector<std::u16string> debug_repeat_summary() {
    repeats_t& r = repeats();
    std::lock_guard<std::mutex> lock(r.m);
    std::vector<std::u16string> lines;
    for (const auto& [key, k] : r.kinds)
        if (k.seen > debug_repeat_max) {
            Str line = str_fmt(u"... and %I64d more like: ", k.seen - debug_repeat_max);
            lines.push_back(std::u16string(line.view()) + k.first);
        }
    r.kinds.clear();
    return lines;
}

void debug_repeats_flush() {
    for (const std::u16string& line : debug_repeat_summary()) write_line(line);
    std::fflush(stderr);
}

void debug_print(const char16_t* text) {
    std::u16string_view v = str_view(text);
    if (sink()) {
        sink()(v);
        return;
    }
    if (blank(v) || !debug_repeat_admit(v)) return;
    write_line(v);
    std::fflush(stderr);
}

void debug_print(const Str& text) { debug_print(text.c_str()); }

void debug_print_utf8(std::string_view text) {
    std::u16string w = plat::utf8_to_u16(text);
    debug_print(w.c_str());
}

debug_sink_t debug_sink_set(debug_sink_t s) {
    debug_sink_t old = std::move(sink());
    sink() = std::move(s);
    return old;
}
