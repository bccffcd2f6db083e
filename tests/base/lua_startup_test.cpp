// The script context's start-up on the bundled data and on broken "main.lua" files.
#include <fstream>

#include "base/dice.h"
#include "base/ini.h"
#include "base/lua_cmds.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "lua_test_util.h"
#include "support/test_env.h"

namespace {

// Start-up test: a program folder for the real start-up step; the punctuation starts at its defaults.
class LuaStartupTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        sc.close();
        pm_wsp = Str(u" ");
        pm_col = Str(u": ");
        pm_qm = Str(u"? ");
        pm_dqm_b = pm_dqm_e = u'"';
        itm_desc_w = 320;
        hlp_tree_w = 400;
    }
    // Copies the bundled text folder into the program folder.
    void copy_bundled_texts() {
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
    }
    void config_lang(const char* code) {
        config_close();
        prog.write("config.ini", std::string("[Main]\nlang=") + code + "\n");
    }
};

TEST_F(LuaStartupTest, BundledDataInEnglish) {
    copy_bundled_texts();
    config_lang("en");
    debug_capture_t cap;
    lua_open_all();
    ASSERT_NE(sc.L, nullptr);
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
    EXPECT_EQ(top(), 0);
    Str app;
    EXPECT_TRUE(lua_get_str(u"AppPath", app));
    EXPECT_EQ(app, prog.dir());
    EXPECT_EQ(lua_str(u"lang"), u"en");
    EXPECT_EQ(pm_col, u": ");
    EXPECT_EQ(s_none, u"Nothing");
    EXPECT_EQ(none_text().n, u"Nothing");
    EXPECT_FALSE(cfm_suffix.empty());
    EXPECT_EQ(itm_desc_w, 320);
    // Every roll mode has a name and a description in both languages' data.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(rd20_text(i).n.empty());
        EXPECT_FALSE(rd20_text(i).d.empty());
    }
    EXPECT_EQ(rd20_text(1).k, u"rd20_shf_1");
    ASSERT_EQ(lang_codes().size(), 2u);
    EXPECT_EQ(lang_codes()[1], u"fr");
    EXPECT_EQ(lang_names()[1], u"Français");
    EXPECT_EQ(lang_pos(), 0);
    for (int i = 0; i < game_cmd_count; ++i) EXPECT_TRUE(sc.has_global(game_cmd_name(i))) << game_cmd_name(i);
    dice_cl_t d{1, 6, 0, 2, 0, 0, 0};
    bool old = disp_dice;
    disp_dice = true;
    EXPECT_EQ(dice_cl_text(d), u"1d6 per 2 caster levels");
    disp_dice = old;
}

TEST_F(LuaStartupTest, BundledDataInFrench) {
    copy_bundled_texts();
    config_lang("fr");
    debug_capture_t cap;
    lua_open_all();
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
    EXPECT_EQ(lang_code(), u"fr");
    EXPECT_EQ(lang_index(), 3);
    EXPECT_EQ(pm_col, u" : ");
    EXPECT_EQ(pm_qm, u" ? ");
    EXPECT_EQ(pm_dqm_b, u'\u00AB');
    EXPECT_EQ(pm_dqm_e, u'\u00BB');
    EXPECT_EQ(s_none, u"Rien");
    // A key the translation leaves out falls back to the English text.
    EXPECT_EQ(xs_ico_none, u"<ico=ico/none t=$s_none>");
    // Back to a language without punctuation of its own: the defaults, not the French ones.
    sc.close();
    lang_reset();
    config_lang("en");
    lua_open_all();
    ASSERT_EQ(lang_code(), u"en");
    EXPECT_EQ(pm_col, u": ");
    EXPECT_EQ(pm_qm, u"? ");
    EXPECT_EQ(pm_dqm_b, u'"');
}

TEST_F(LuaStartupTest, BrokenMainScriptsNeverStopTheStart) {
    struct case_t {
        const char* what;
        const char* script;
        const char16_t* message;  // expected in the developer output
    };
    const case_t cases[] = {
        {"syntax error", "_pm_col = ' - '\nlocal = = 3\n", u"main.lua:2"},
        {"error half way", "_pm_col = '|'\nerror('main gave up')\n_pm_qm = '?!'\n", u"main gave up"},
        {"garbage types",
         "_pm_col = {} _pm_cma = 5 _pm_dqm_b = {} _pm_dqm_e = 'too long' _itm_desc_w = 'wide' _hlp_tree_w = {}\n"
         "xs_ico_none = {} s_none = function() end s_cfm_post = true rd20s = 'not a table'\n"
         "log(string.rep('x', 10))\n",
         u"_itm_desc_w"},
        {"rd20s of wrong parts", "rd20s = { 'x', { n = {} }, [0] = { n = 'zero' }, [-9] = {}, [1e12] = {}, [3] = { n = 3 } }\n",
         nullptr},
        {"binary chunk", "\x1bLuaQ", u"binary chunks"},
        {"deep recursion", "local function f() return f() + 1 end f()", u"stack overflow"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.what);
        pm_col = Str(u": ");
        pm_qm = Str(u"? ");
        prog.write("text/main.lua", c.script);
        debug_capture_t cap;
        lua_open_all();
        ASSERT_NE(sc.L, nullptr);
        EXPECT_EQ(top(), 0);
        if (c.message) {
            EXPECT_TRUE(cap.has(c.message)) << cap.all();
        }
        EXPECT_EQ(pm_qm, u"? ");
        EXPECT_EQ(itm_desc_w, 320);
        EXPECT_EQ(hlp_tree_w, 400);
        // The readers keep working on whatever the script left.
        EXPECT_EQ(get_text(u"s_none").k, u"");
        std::vector<int> v;
        EXPECT_FALSE(lua_get_int_vec("rd20s_missing", v, 1));
    }
    // What ran before the error stays.
    prog.write("text/main.lua", "_pm_col = '|'\nerror('main gave up')\n");
    {
        debug_capture_t quiet;
        lua_open_all();
    }
    EXPECT_EQ(pm_col, u"|");
    // No "main.lua" at all: defaults everywhere, no complaint.
    std::filesystem::remove(prog.path() / "text/main.lua");
    pm_col = Str(u": ");
    debug_capture_t cap;
    lua_open_all();
    EXPECT_EQ(pm_col, u": ");
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
}

}  // namespace
