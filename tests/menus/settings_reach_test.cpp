// Every setting of section "Main" reaches the game: for each key of the start-up tables (the options
// dialog's switches among them) and each key read where it is used, some game source outside the
// settings reader, writer and options dialog reads its variable or names the key. A key that only
// sits in the file (its version) is listed, and must stay unread, so the list cannot go stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "menus/cfg_keys.h"

namespace settings_reach_test {

namespace fs = std::filesystem;

// Folders of the program's own sources.
const char* const folders[] = {"platform", "app", "base", "gui", "maps", "rules", "items", "units", "battle",
                               "battle_ui", "sheets", "world", "scenes", "story", "business", "menus", "src"};
// The settings' own code: reading and writing them, and the dialog that edits the switches.
const char* const settings_code[] = {"menus/cfg_keys.cpp", "menus/cfg_dlg.cpp"};
// Keys that a Part only stores: the file's settings version, which the reader alone uses.
const std::set<std::string> stored_only = {"cfg_ver"};
// Keys outside the start-up tables, each read where it is used (the volumes are applied by the
// settings code's own load_volumes).
const char* const used_keys[] = {"lang", "windowed_size", "debug", "next_pc_id", "_u_xs_cfg_pc_mgr",
                                 "_u_xs_pnl_cfg", "_u_xs_dlg_cfg", "_u_xs_cfg_town"};

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What the sources use: identifiers read (a variable's own definition and declaration, the target
// of an assignment, and a read on the line of an assignment or the line after it, which only reads
// back the value just set, left out), and the keys written as u"..." literals, each with a file that
// has it; a key counts as read only on a line that calls the settings (cfg_..., get_config), not
// where the same word is a text's key.
struct uses_t {
    std::map<std::string, std::string> words, keys, cfg_keys;

    void scan_line(const std::string& line, const std::string& file, int32_t n)
    {
        static const std::regex defn(R"(^\s*(extern\s+)?(int32_t|bool|uint32_t|int)\s+(\w+)\s*(=\s*[-\w]+\s*)?;)");
        static const std::regex assign(R"(^\s*(?:[|&^+\-*/]?=(?!=)|\+\+|--))");
        if (file != file_) {
            file_ = file;
            set_at_.clear();
        }
        std::string code = line;
        // A comment says nothing about what the code reads (a literal "//" is not looked for).
        if (const size_t c = code.find("//"); c != std::string::npos)
            code.erase(c);
        std::smatch m;
        std::string defined;
        const bool maybe_defn = code.find("int") != std::string::npos || code.find("bool") != std::string::npos;
        if (maybe_defn && std::regex_search(code, m, defn))
            defined = m[3];
        const bool cfg_call = code.find("cfg_") != std::string::npos || code.find("get_config") != std::string::npos;
        std::vector<std::string> read;
        for (size_t i = 0; i < code.size();) {
            if (code.compare(i, 2, "u\"") == 0) {
                const size_t e = code.find('"', i + 2);
                if (e == std::string::npos)
                    break;
                keys.emplace(code.substr(i + 2, e - i - 2), file);
                if (cfg_call)
                    cfg_keys.emplace(code.substr(i + 2, e - i - 2), file);
                i = e + 1;
            } else if (std::isalpha(static_cast<unsigned char>(code[i])) || code[i] == '_') {
                size_t e = i;
                while (e < code.size() && (std::isalnum(static_cast<unsigned char>(code[e])) || code[e] == '_'))
                    ++e;
                const std::string w = code.substr(i, e - i);
                const bool incr = i >= 2 && (code.compare(i - 2, 2, "++") == 0 || code.compare(i - 2, 2, "--") == 0);
                if (w == defined) {
                } else if (incr || std::regex_search(code.cbegin() + std::ptrdiff_t(e), code.cend(), assign)) {
                    set_at_[w] = n;
                } else {
                    read.push_back(w);
                }
                i = e;
            } else {
                ++i;
            }
        }
        for (const std::string& w : read)
            if (const auto s = set_at_.find(w); s == set_at_.end() || n - s->second > 1)
                words.emplace(w, file);
    }

private:
    std::string file_;                       // the file being scanned
    std::map<std::string, int32_t> set_at_;  // its last line assigning each word
};

// The variable each key of the start-up tables feeds, as the table names it.
std::map<std::string, std::string> key_vars(const std::string& table_src)
{
    static const std::regex row(R"re(\{u"(\w+)",\s*(?:&(\w+)|reinterpret_cast<int32_t\*>\(&(\w+)\)))re");
    std::map<std::string, std::string> out;
    for (auto it = std::sregex_iterator(table_src.begin(), table_src.end(), row); it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
    return out;
}

TEST(SettingsReach, EveryKeyHasAReaderInTheGameAndOnlyTheListedOnesAreStoredOnly)
{
    const fs::path root = OMBRATH_TEST_SOURCE_DIR;
    uses_t uses;
    for (const char* f : folders)
        for (const auto& e : fs::recursive_directory_iterator(root / f)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (std::find(std::begin(settings_code), std::end(settings_code), rel) != std::end(settings_code))
                continue;
            std::istringstream in(read_file(e.path()));
            int32_t n = 0;
            for (std::string line; std::getline(in, line);)
                uses.scan_line(line, rel, ++n);
        }
    const std::map<std::string, std::string> vars = key_vars(read_file(root / "menus/cfg_keys.cpp"));
    // Every key of both tables has its variable named in the table's source.
    std::vector<std::string> keys;
    for (const cfg_int_key_t& k : cfg_int_keys())
        keys.push_back(utf8_from_wcs(k.key));
    for (const cfg_switch_key_t& k : cfg_switch_keys())
        keys.push_back(utf8_from_wcs(k.key));
    ASSERT_EQ(keys.size(), 115u + 28u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const auto v = vars.find(key);
        ASSERT_NE(v, vars.end()) << "the table's row of the key was not found";
        const bool read = uses.words.count(v->second) || uses.cfg_keys.count(key);
        if (stored_only.count(key))
            EXPECT_FALSE(read) << "a stored-only key is read by " << uses.words[v->second] << uses.cfg_keys[key];
        else
            EXPECT_TRUE(read) << "nothing in the game reads " << v->second << " or names the key";
    }
    for (const char* key : used_keys)
        EXPECT_TRUE(uses.keys.count(key)) << key << ": no game code reads the key";
}

}  // namespace settings_reach_test
