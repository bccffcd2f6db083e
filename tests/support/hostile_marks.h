// Marks of an interrupted save that someone else prepared: lines naming files outside the set's own
// folder, or reaching out of it through links. One table for every folder a save finishes (an
// adventure slot, an arena run), with the victim folder outside whose bytes must not change.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace hostile_marks {

namespace fs = std::filesystem;

// Tree: every entry under a folder (a link as "-> target", never followed; a folder as "/") with
// its bytes, to tell that nothing changed there.
inline std::map<std::string, std::string> tree(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    if (!fs::exists(dir))
        return out;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(dir).generic_string();
        if (it->is_symlink()) {
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            out[rel] = "/";
        }
    }
    return out;
}

// A temporary name as the set's own writer gives its target.
inline std::string temp_of(const std::string& target) { return target + ".tmp" + std::to_string(::getpid()) + ".7"; }

// Row: one hostile mark.
struct row_t {
    std::string name;  // what the row tries
    std::string mark;  // its hostile line(s)
};

// The folder's own files the rows name: two files and a sub-folder that hold the save.
struct own_t {
    std::string a;    // a file of the folder ("main.txt")
    std::string b;    // another one ("my_pty.txt")
    std::string sub;  // a sub-folder ("units")
};

// Rows: the hostile marks for a folder with its own files, a link "out" to the victim folder and
// a link "linked.txt" to the victim's "b.txt".
inline std::vector<row_t> rows(const fs::path& victim, const own_t& own)
{
    const std::string abs = (victim / "a.txt").string();
    return {
        {"temp climbs out", "../../victim/a.txt\tstolen.txt\n"},
        {"temp climbs out of a sub-folder", own.sub + "/../../victim/a.txt\t" + own.sub + "/stolen.txt\n"},
        {"temp absolute", abs + "\tstolen.txt\n"},
        {"temp another file of the folder", own.a + "\t" + own.b + "\n"},
        {"temp another file's temp", temp_of(own.a) + "\t" + own.b + "\n"},
        {"temp in another folder", own.sub + "/" + temp_of(own.b) + "\t" + own.b + "\n"},
        {"temp a link to outside", temp_of(own.a) + "\t" + own.a + "\n"},
        {"target climbs out", temp_of(own.a) + "\t../victim/a.txt\n"},
        {"target absolute", temp_of(own.a) + "\t" + abs + "\n"},
        {"rename through a link", temp_of("out/a.txt") + "\tout/a.txt\n"},
        {"removal climbs out", "\t../victim/a.txt\n"},
        {"removal absolute", "\t" + abs + "\n"},
        {"removal through a link", "\tout/a.txt\n"},
        {"removal of a folder link", "\tout/\n"},
        {"removal of a file link", "\tlinked.txt\n"},
        {"no tab", own.a + " stolen.txt\n"},
        // A well-formed temporary name whose folder part, as long as the target's, climbs out.
        {"temp's folder climbs out", "../victim/" + temp_of("b.txt") + "\tstolen_in/b.txt\n"},
        {"removal climbs back in", "\t" + own.sub + "/../" + own.a + "\n"},
    };
}

// Good line: a line of the set's own beside the hostile ones (two dots inside a name are a name),
// renaming "a..b.txt"'s temporary file over it.
inline std::string good_line() { return temp_of("a..b.txt") + "\ta..b.txt\n"; }

// Plant: the victim folder made anew ("a.txt", "b.txt"), and into the folder the links, the
// temporary files the row names and its mark (the row's lines, then the good line).
inline void plant(const fs::path& dir, const fs::path& victim, const own_t& own, const row_t& r)
{
    const auto put = [](const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    };
    fs::remove_all(victim);
    put(victim / "a.txt", "victim a");
    put(victim / "b.txt", "victim b");
    fs::remove(dir / "out");
    fs::remove(dir / "linked.txt");
    fs::create_directory_symlink(victim, dir / "out");
    fs::create_symlink(victim / "b.txt", dir / "linked.txt");
    put(dir / "a..b.txt", "dots");
    put(dir / temp_of("a..b.txt"), "new dots");
    fs::remove(dir / temp_of(own.a));
    if (r.name == "temp a link to outside")
        fs::create_symlink(victim / "a.txt", dir / temp_of(own.a));
    else
        put(dir / temp_of(own.a), "new a");
    if (r.name == "rename through a link")
        put(victim / temp_of("a.txt"), "new a");
    if (r.name == "temp's folder climbs out") {
        put(victim / temp_of("b.txt"), "new b");
        fs::create_directories(dir / "stolen_in");
    }
    put(dir / "files.commit", r.mark + good_line());
}

}  // namespace hostile_marks
