#include "menus/slot_index.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "base/io.h"
#include "base/path.h"
#include "base/str_fmt.h"
#include "base/utf.h"
#include "platform/fs.h"

namespace slot_index_cpp {

// An entry of the index: a file's length and checksum.
struct entry_t {
    int64_t size = 0;
    uint32_t sum = 0;
    bool operator==(const entry_t&) const = default;
};
// The index: entries by the file's path inside the slot ("/" between folders).
using index_t = std::map<std::string, entry_t>;

// Longest length a line may give: no save file comes near a petabyte.
constexpr size_t size_digits_max = 15;

std::array<uint32_t, 256> make_table()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

std::optional<std::string> read_native(const std::string& path)
{
    // Only a regular file: a named pipe would block the game.
    std::FILE* f = plat::fs_fopen_regular(path);
    if (!f)
        return std::nullopt;
    std::string out;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad)
        return std::nullopt;
    return out;
}

std::optional<std::string> read_file(const Str& path)
{
    const auto b = file_read_all(path);
    if (!b)
        return std::nullopt;
    return std::string(b->begin(), b->end());
}

// Removed: the set removes the file (itself or a folder above it) when it commits.
bool removed(const file_set_t& set, const std::string& path)
{
    for (const std::string& r : set.removals())
        if (r == path || (r.back() == '/' && path.compare(0, r.size(), r) == 0))
            return true;
    return false;
}

entry_t entry_of(std::string_view bytes) { return {int64_t(bytes.size()), slot_checksum(bytes)}; }

// A name the index may list: a path inside the slot, never above it nor the index itself.
bool name_ok(std::string_view n)
{
    if (n.empty() || n.front() == '/' || n.find('\\') != std::string_view::npos || n == "files.txt")
        return false;
    for (size_t at = 0; at <= n.size();) {
        size_t end = n.find('/', at);
        if (end == std::string_view::npos)
            end = n.size();
        const std::string_view part = n.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        at = end + 1;
    }
    return true;
}

// Parse: the index's text into entries; why it does not read ("" when it does). Its last line is
// the checksum of every line before it, so a cut anywhere (a line end too) or a changed byte of the
// index itself is seen, and never taken for damage of the file it lists.
std::string parse(std::string_view text, index_t& out)
{
    if (text.empty() || text.back() != '\n')
        return text.empty() ? "it is empty" : "it ends in the middle of a line: the file was cut short";
    const size_t last = text.rfind('\n', text.size() - 2);
    const size_t body = last == std::string_view::npos ? 0 : last + 1;
    std::string_view tail = text.substr(body, text.size() - body - 1);
    if (!tail.empty() && tail.back() == '\r')
        tail.remove_suffix(1);
    if (!tail.starts_with("sum=") || tail.size() != 12 ||
        tail.find_first_not_of("0123456789abcdef", 4) != std::string_view::npos)
        return "it has no \"sum\" line at its end: the file was cut short";
    if (uint32_t(std::stoul(std::string(tail.substr(4)), nullptr, 16)) != slot_checksum(text.substr(0, body)))
        return "its lines are not those the save wrote (its checksum differs)";
    text = text.substr(0, body);
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t eq = line.rfind('=');
        const size_t comma = line.rfind(',');
        const std::string_view name = eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
        const std::string_view size = comma == std::string_view::npos || eq == std::string_view::npos || comma < eq
                                          ? std::string_view()
                                          : line.substr(eq + 1, comma - eq - 1);
        const std::string_view sum = size.empty() ? std::string_view() : line.substr(comma + 1);
        const bool ok = name_ok(name) && !size.empty() && size.size() <= size_digits_max &&
                        size.find_first_not_of("0123456789") == std::string_view::npos && sum.size() == 8 &&
                        sum.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
                        !out.count(std::string(name));
        if (!ok)
            return "its line \"" + std::string(line.substr(0, 60)) + "\" does not read";
        out[std::string(name)] = {std::stoll(std::string(size)), uint32_t(std::stoul(std::string(sum), nullptr, 16))};
    }
    return std::string();
}

// Folder depth max: deeper than any folder a save makes; a deeper tree is not the game's.
constexpr int depth_max = 8;

// A file of the slot that a save keeps, by its path in the slot: not the index, the set's mark, a
// writer's temporary file ("<name>.tmp<pid>.<n>") or a damaged file kept aside ("<name>.bad",
// "<name>.bad.<n>"), and a name the index can hold on one line.
bool kept_name(std::string_view n)
{
    if (!name_ok(n) || n == "files.commit")
        return false;
    for (const char c : n)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    const std::string_view leaf = n.substr(n.rfind('/') + 1);
    auto digits_from = [&](size_t at) {
        return at < leaf.size() && leaf.find_first_not_of("0123456789", at) == std::string_view::npos;
    };
    if (leaf.ends_with(".bad"))
        return false;
    if (const size_t bad = leaf.rfind(".bad."); bad != std::string_view::npos && digits_from(bad + 5))
        return false;
    if (const size_t tmp = leaf.rfind(".tmp"); tmp != std::string_view::npos) {
        const size_t dot = leaf.find('.', tmp + 4);
        if (dot != std::string_view::npos && digits_from(dot + 1) &&
            leaf.substr(tmp + 4, dot - tmp - 4).find_first_not_of("0123456789") == std::string_view::npos &&
            dot > tmp + 4)
            return false;
    }
    return true;
}

// List files: every file below the slot (sub-folders too, links never followed), by its path in
// the slot.
void list_files(const std::string& root, const std::string& sub, int depth, std::vector<std::string>& out)
{
    std::vector<plat::fs_entry_t> entries;
    if (depth > depth_max || !plat::fs_list_dir(root + sub, entries))
        return;
    for (const plat::fs_entry_t& e : entries) {
        if (e.is_link)
            continue;
        if (e.is_dir)
            list_files(root, sub + e.name + "/", depth + 1, out);
        else
            out.push_back(sub + e.name);
    }
}

// The game folder of a slot folder (its parent, with its "/").
Str game_of(const Str& slot)
{
    const std::u16string_view v = slot.view();
    const size_t end = v.size() > 1 && v.back() == u'/' ? v.size() - 1 : v.size();
    const size_t cut = v.substr(0, end).rfind(u'/');
    return cut == std::u16string_view::npos ? Str() : Str(v.substr(0, cut + 1));
}

// Damaged at load: the files the last load's slot check found damaged, by their path in the slot,
// when that load was of a slot of this game (a save into another slot copies the loaded one first).
std::set<std::string> damaged_at_load(const Str& folder)
{
    std::set<std::string> out;
    const slot_aside_t& a = slot_aside_last();
    if (a.folder.empty() || game_of(a.folder) != game_of(folder))
        return out;
    for (const slot_fault_t& f : a.faults)
        out.insert(utf8_from_wcs(slot_file_name(a.folder, f.path).view()));
    return out;
}

std::string hex8(uint32_t v)
{
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", unsigned(v));
    return buf;
}

std::string text_of(const index_t& index)
{
    std::string out;
    for (const auto& [name, e] : index)
        out += name + "=" + std::to_string(e.size) + "," + hex8(e.sum) + "\n";
    return out + "sum=" + hex8(slot_checksum(out)) + "\n";
}

}  // namespace slot_index_cpp

uint32_t slot_checksum(std::string_view bytes)
{
    static const std::array<uint32_t, 256> table = slot_index_cpp::make_table();
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool slot_index_write(const Str& folder, const file_set_t& set)
{
    using namespace slot_index_cpp;
    std::string root = path_native(folder);
    if (!root.empty() && root.back() != '/')
        root += '/';
    index_t index;
    for (const auto& [temp, target] : set.files()) {
        if (target.size() <= root.size() || target.compare(0, root.size(), root) != 0)
            continue;
        const std::string name = target.substr(root.size());
        if (!name_ok(name))
            continue;
        // The bytes as they wait under the temporary name: what the renames will put in place.
        const std::optional<std::string> bytes = read_native(temp);
        if (!bytes)
            return false;
        index[name] = entry_of(*bytes);
    }
    // Files this save did not write (the world's terrain, a site's levels) keep their lines while
    // they hold what was listed; one set aside or changed since is listed no more.
    index_t old;
    const Str path = str_cat_wcs(folder, slot_index_name);
    if (const std::optional<std::string> text = read_file(path); text && parse(*text, old).empty()) {
        for (const auto& [name, e] : old) {
            if (index.count(name) || removed(set, root + name))
                continue;
            const std::optional<std::string> bytes = read_native(root + name);
            if (bytes && entry_of(*bytes) == e)
                index[name] = e;
        }
    }
    // Every other file the slot keeps is listed as it is now: a slot that had no whole index (an
    // older version's, one deleted to edit by hand, one set aside) is held whole from this save on,
    // not only in the files this save happened to write. What the load found damaged stays out.
    const std::set<std::string> damaged = damaged_at_load(folder);
    std::vector<std::string> here;
    list_files(root, std::string(), 0, here);
    for (const std::string& name : here) {
        if (index.count(name) || old.count(name) || !kept_name(name) || damaged.count(name) || removed(set, root + name))
            continue;
        if (const std::optional<std::string> bytes = read_native(root + name))
            index[name] = entry_of(*bytes);
    }
    return atomic_write_file(path, text_of(index));
}

slot_index_check_t slot_index_check(const Str& folder)
{
    using namespace slot_index_cpp;
    slot_index_check_t out;
    const Str path = str_cat_wcs(folder, slot_index_name);
    const std::optional<std::string> text = read_file(path);
    if (!text) {
        // An index there that does not read as a file (a folder) would fail every save: it is set
        // aside as a damaged one is.
        if (path_exists(path)) {
            out.present = true;
            out.damaged = Str(plat::fs_is_dir(path_native(path)) ? u"it is a folder, not a file" : u"it does not read");
        }
        return out;
    }
    out.present = true;
    index_t index;
    if (const std::string why = parse(*text, index); !why.empty()) {
        out.damaged = str_from_utf8_view(why);
        return out;
    }
    for (const auto& [name, e] : index) {
        const Str path = str_cat(folder, str_from_utf8_view(name));
        const std::optional<std::string> bytes = read_file(path);
        if (!bytes)
            out.files.push_back({path, Str(u"it is missing")});
        else if (int64_t(bytes->size()) != e.size)
            out.files.push_back({path,
                                 str_fmt(u"it was cut or changed after the save: it holds %I64d bytes where the save "
                                         u"wrote %I64d",
                                         int64_t(bytes->size()), e.size),
                                 true});
        else if (slot_checksum(*bytes) != e.sum)
            out.files.push_back(
                {path, Str(u"it was changed after the save: its bytes are not those the save wrote (its checksum differs)"),
                 true});
    }
    return out;
}
