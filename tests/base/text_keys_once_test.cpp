// The bundled text scripts of each language define a text key once: the scripts all run in one Lua
// state, so a second definition silently replaces the first and one of the two screens that use
// the key shows the other's words. The same text written twice is harmless and allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One top-level definition: where it is and the text it gives.
struct def_t {
    std::string where;  // "texts.lua:222"
    std::string value;  // the source text after "=", trimmed
};

std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The top-level definitions of a text script: lines that start with "key =" or '_G["key"] ='
// (indented lines belong to a table being written and are not keys of their own).
void scan(const fs::path& file, std::map<std::string, std::vector<def_t>>& defs)
{
    static const std::regex plain(R"(^([A-Za-z_][A-Za-z0-9_]*)\s*=(?!=)(.*)$)");
    static const std::regex quoted(R"re(^_G\["([^"]+)"\]\s*=(.*)$)re");
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_match(line, m, plain) || std::regex_match(line, m, quoted))
            defs[m[1].str()].push_back({file.filename().string() + ":" + std::to_string(n), trim(m[2].str())});
    }
}

// The keys of a language folder defined more than once with different texts, one line each.
std::vector<std::string> clashes(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == ".lua") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::map<std::string, std::vector<def_t>> defs;
    for (const fs::path& f : files) scan(f, defs);
    std::vector<std::string> out;
    for (const auto& entry : defs) {
        const std::string& key = entry.first;
        const std::vector<def_t>& list = entry.second;
        const std::string& first = list.front().value;
        const bool differ = std::any_of(list.begin(), list.end(), [&](const def_t& d) { return d.value != first; });
        if (!differ) continue;
        std::string line = key + ":";
        for (const def_t& d : list) line += " " + d.where + " " + d.value + ";";
        out.push_back(line);
    }
    return out;
}

TEST(TextKeysOnce, NoKeyOfALanguageHasTwoTexts)
{
    const fs::path root = fs::path(OMBRATH_TEST_SOURCE_DIR) / "data" / "text";
    for (const char* lang : {"en", "fr"}) {
        ASSERT_TRUE(fs::is_directory(root / lang)) << lang;
        const std::vector<std::string> found = clashes(root / lang);
        std::string all;
        for (const std::string& c : found) all += "\n  " + c;
        EXPECT_TRUE(found.empty()) << lang << ": keys defined twice with different texts:" << all;
    }
}

// The scan itself: a fixture folder with one clash, one harmless repeat and an indented field of
// a table that shares a key's name.
TEST(TextKeysOnce, TheScanFindsOnlyDifferingTopLevelKeys)
{
    const fs::path dir = fs::temp_directory_path() / ("text_keys_once_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "a.lua") << "s_menu = \"Game menu\"\nsame = \"Yes\"\n_G[\"s_more...\"] = \"More\"\n";
    std::ofstream(dir / "b.lua") << "s_menu = \"Menu\"\nsame = \"Yes\"\nrecs = {\n  same = \"No\",\n}\n"
                                    "_G[\"s_more...\"] = \"Else\"\nx == y\n";
    const std::vector<std::string> found = clashes(dir);
    fs::remove_all(dir);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "s_menu: a.lua:1 \"Game menu\"; b.lua:1 \"Menu\";");
    EXPECT_EQ(found[1], "s_more...: a.lua:3 \"More\"; b.lua:6 \"Else\";");
}

}  // namespace
