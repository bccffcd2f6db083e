// Where a field of a talk or quest record stands in the story script. Lua keeps no line for the
// fields of a table it builds, so the script's text is read again (only when a field is wrong) and
// walked as tokens: comments and strings skipped, braces matched, entries counted as Lua counts
// them.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <lua.hpp>

#include "base/lua_sc.h"
#include "base/lua_sc_in.h"
#include "story/story_lua.h"

namespace {

// Token kinds of the walk.
enum tok_kind_t { tk_name, tk_num, tk_str, tk_punct };

// One token: its kind, its text (a string's contents without quotes), its line.
struct tok_t {
    tok_kind_t kind;
    std::string s;
    int line;
};

// Length of a long bracket's level at p ("[[" 0, "[=[" 1, ...); -1 when p opens none.
int long_level(std::string_view src, size_t p)
{
    if (p >= src.size() || src[p] != '[') return -1;
    size_t q = p + 1;
    while (q < src.size() && src[q] == '=') ++q;
    return q < src.size() && src[q] == '[' ? int(q - p - 1) : -1;
}

// Skips a long bracket of a level opened at p; returns the position after its close (or the end).
size_t skip_long(std::string_view src, size_t p, int level, int& line, std::string* body)
{
    const std::string close = "]" + std::string(size_t(level), '=') + "]";
    const size_t start = p + size_t(level) + 2;
    size_t end = src.find(close, start);
    if (end == std::string_view::npos) end = src.size();
    for (size_t i = p; i < end; ++i) line += src[i] == '\n';
    if (body) body->assign(src.substr(start, end - start));
    return std::min(src.size(), end + close.size());
}

std::vector<tok_t> tokens_of(std::string_view src)
{
    std::vector<tok_t> out;
    int line = 1;
    size_t p = 0;
    while (p < src.size()) {
        const char c = src[p];
        if (c == '\n') {
            ++line;
            ++p;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++p;
        } else if (src.compare(p, 2, "--") == 0) {
            const int lv = long_level(src, p + 2);
            if (lv >= 0) {
                p = skip_long(src, p + 2, lv, line, nullptr);
            } else {
                while (p < src.size() && src[p] != '\n') ++p;
            }
        } else if (c == '"' || c == '\'') {
            tok_t t{tk_str, {}, line};
            ++p;
            while (p < src.size() && src[p] != c && src[p] != '\n') {
                if (src[p] == '\\' && p + 1 < src.size()) {
                    line += src[p + 1] == '\n';
                    t.s += src[p + 1];
                    p += 2;
                    continue;
                }
                t.s += src[p++];
            }
            if (p < src.size() && src[p] == c) ++p;  // an unclosed string ends at its line's end
            out.push_back(std::move(t));
        } else if (long_level(src, p) >= 0) {
            tok_t t{tk_str, {}, line};
            p = skip_long(src, p, long_level(src, p), line, &t.s);
            out.push_back(std::move(t));
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            tok_t t{tk_name, {}, line};
            while (p < src.size() && (std::isalnum(static_cast<unsigned char>(src[p])) || src[p] == '_')) t.s += src[p++];
            out.push_back(std::move(t));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            tok_t t{tk_num, {}, line};
            while (p < src.size() && (std::isalnum(static_cast<unsigned char>(src[p])) || src[p] == '.')) t.s += src[p++];
            out.push_back(std::move(t));
        } else {
            // "==", "<=", ">=" and "~=" are one token, so that a lone "=" is always an assignment.
            const bool two = p + 1 < src.size() && src[p + 1] == '=' && (c == '=' || c == '<' || c == '>' || c == '~');
            out.push_back({tk_punct, std::string(src.substr(p, two ? 2 : 1)), line});
            p += two ? 2 : 1;
        }
    }
    return out;
}

bool is_p(const std::vector<tok_t>& t, size_t i, const char* s)
{
    return i < t.size() && t[i].kind == tk_punct && t[i].s == s;
}

// The index of the brace that closes the one at open (the end when it never closes).
size_t close_of(const std::vector<tok_t>& t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); ++i) {
        if (is_p(t, i, "{")) ++depth;
        if (is_p(t, i, "}") && --depth == 0) return i;
    }
    return t.size();
}

// An entry's key as the walk tells it: a name, or a number (positional entries count from 1).
struct entry_key_t {
    std::string name;
    long long num = 0;
};

// Finds the entry of key inside the braces (lo, hi): the line of its key, and the range of its
// value when that value is a table ({ at vlo). False when no entry has that key.
bool find_entry(const std::vector<tok_t>& t, size_t lo, size_t hi, const entry_key_t& key, int& line, size_t& vlo)
{
    long long pos = 0;
    size_t i = lo + 1;
    while (i < hi) {
        // One entry: "[k] = v", "name = v" or "v".
        size_t v = i;
        bool named = false, numbered = false, match = false;
        if (is_p(t, i, "[")) {
            size_t j = i + 1;
            int depth = 1;
            while (j < hi && depth > 0) {
                depth += is_p(t, j, "[") - is_p(t, j, "]");
                ++j;
            }
            if (is_p(t, j, "=")) {
                v = j + 1;
                numbered = true;
                if (j == i + 3 && t[i + 1].kind == tk_num && key.name.empty())
                    match = std::strtoll(t[i + 1].s.c_str(), nullptr, 0) == key.num;
                if (j == i + 3 && t[i + 1].kind == tk_str && !key.name.empty()) match = t[i + 1].s == key.name;
            }
        } else if (t[i].kind == tk_name && is_p(t, i + 1, "=")) {
            v = i + 2;
            named = true;
            match = !key.name.empty() && t[i].s == key.name;
        }
        if (!named && !numbered) match = key.name.empty() && ++pos == key.num;
        if (match) {
            line = t[i].line;
            vlo = v;
            return true;
        }
        // To the entry's end: a separator at this depth.
        int depth = 0;
        for (i = v; i < hi; ++i) {
            if (is_p(t, i, "{") || is_p(t, i, "(") || is_p(t, i, "[")) ++depth;
            if (is_p(t, i, "}") || is_p(t, i, ")") || is_p(t, i, "]")) --depth;
            if (depth == 0 && (is_p(t, i, ",") || is_p(t, i, ";"))) break;
        }
        ++i;
    }
    return false;
}

}  // namespace

int story_src_line(std::string_view src, const char* global, const std::string& record,
                   const std::vector<std::string>& path)
{
    const std::vector<tok_t> t = tokens_of(src);
    auto key_of = [](const std::string& s) {
        entry_key_t k;
        if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) k.num = std::strtoll(s.c_str(), nullptr, 10);
        else k.name = s;
        return k;
    };
    // The record: an entry of a table assigned to the name ("name = {"), the first that has it.
    int line = 0;
    size_t v = 0;
    bool found = false;
    for (size_t i = 0; i + 2 < t.size() && !found; ++i)
        if (t[i].kind == tk_name && t[i].s == global && is_p(t, i + 1, "=") && is_p(t, i + 2, "{"))
            found = find_entry(t, i + 2, close_of(t, i + 2), key_of(record), line, v);
    if (!found) return 0;
    // Down the path, entry by entry, while each value is a table.
    for (const std::string& step : path) {
        if (!is_p(t, v, "{")) break;
        int at = 0;
        size_t nv = 0;
        if (!find_entry(t, v, close_of(t, v), key_of(step), at, nv)) break;
        line = at;
        v = nv;
    }
    return line;
}

std::string story_where(const char* global, const std::string& record, const std::vector<std::string>& path)
{
    lua_State* L = script_context().L;
    std::string src;
    if (!L) return "?";
    if (!lua_read_file(L, story_script_path, src)) {
        lua_pop(L, 1);
        return "?";
    }
    const int line = story_src_line(src, global, record, path);
    return line > 0 ? std::string(story_script_path) + ":" + std::to_string(line) : "?";
}
