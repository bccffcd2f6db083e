// Every tooltip text key the program's windows name in their code ("$key" with a presentation
// ending) resolves over the bundled texts, in English and in French, without a missing text: a
// button whose tooltip shows its raw key, or a title without the description its form promises,
// is found here instead of on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "base/ini.h"
#include "base/lua_sc.h"
#include "base/lua_test_util.h"
#include "base/utf.h"
#include "sheets/tip_resolve.h"

namespace tip_keys_bundled_test {

// The "$key" ids of the game's sources (not the tests or tools): whole literals and the tooltip
// attributes of mark-up ("t=$key"), without formats to fill.
std::set<std::string> code_tip_keys()
{
    namespace fs = std::filesystem;
    const fs::path root = OMBRATH_TEST_SOURCE_DIR;
    const std::regex lit(R"re((?:"|t=|\^\^)\$([a-z][a-z0-9_]*)(?![%a-z0-9_{]))re");
    std::set<std::string> keys;
    for (const char* folder : {"app", "gui", "sheets", "units", "items", "battle", "battle_ui", "menus", "scenes",
                               "world", "story", "maps", "rules", "src"}) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string text = ss.str();
            for (auto it = std::sregex_iterator(text.begin(), text.end(), lit); it != std::sregex_iterator(); ++it)
                keys.insert((*it)[1].str());
        }
    }
    return keys;
}

class TipKeysBundled : public LuaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TipKeysBundled, EveryTooltipKeyOfTheCodeHasItsTexts)
{
    const std::set<std::string> keys = code_tip_keys();
    ASSERT_GT(keys.size(), 20u) << "the sources were found";
    sc.close();
    std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                          std::filesystem::copy_options::recursive);
    prog.write("config.ini", std::string("[Main]\nlang=") + GetParam() + "\n");
    lua_open_all();
    for (const std::string& k : keys) {
        debug_capture_t cap;
        const Str out = tip_resolve_new(str_from_utf8(("$" + k).c_str()));
        const std::string shown = utf8_from_wcs(out.view()), said = cap.all();
        EXPECT_EQ(said.find("text missing"), std::string::npos) << "$" << k << ": " << said;
        EXPECT_FALSE(shown.empty()) << "$" << k << " shows nothing";
        EXPECT_EQ(shown.find(k), std::string::npos) << "$" << k << " shows its key: " << shown;
    }
    config_close();
}

INSTANTIATE_TEST_SUITE_P(Languages, TipKeysBundled, ::testing::Values("en", "fr"));

}  // namespace tip_keys_bundled_test
