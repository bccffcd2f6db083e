// Every picture the windows ask for is a file of the assembled program folder: the generated list,
// the painted map, the picture names written in the code, the item pictures of the loot that
// the victory dialog shows, and the effects, missiles and sounds a battle's actions and traps ask
// for. A name with no file draws as the missing-picture checkerboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "battle_ui/btl_ani.h"
#include "items/chest.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "rules/dmg.h"
#include "rules/pwr.h"
#include "rules/u_bld.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/combat/u_act_props.h"
#include "units/combat/u_atk_info.h"
#include "units/party/u_traps.h"

namespace picture_names_test {

namespace fs = std::filesystem;

// A picture name (below gfx/, no extension) is a PNG or JPEG of the program folder.
bool picture_exists(const fs::path& game, const std::string& name)
{
    const fs::path base = game / "gfx" / name;
    return fs::is_regular_file(base.string() + ".png") || fs::is_regular_file(base.string() + ".jpg");
}

// Every file the asset list generates and every picture the art map paints over is in the folder.
TEST(PictureNames, AssetListAndArtMapNamesAreFilesOfTheProgramFolder)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    const fs::path game = test_env::bundled_program_dir();
    std::ifstream assets(src / "tools/assets.txt");
    ASSERT_TRUE(assets) << "no asset list";
    std::string line, path;
    int listed = 0;
    // A second line of one file silently replaces the first one's size and label.
    std::set<std::string> seen;
    while (std::getline(assets, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream(line) >> path;
        ++listed;
        // A tune's stand-in gives way to the painted tune.
        const bool tune = path.starts_with("sfx/music/") && fs::is_regular_file(game / fs::path(path).replace_extension(".ogg"));
        EXPECT_TRUE(fs::is_regular_file(game / path) || tune) << "tools/assets.txt: " << path << " is not in " << game;
        EXPECT_TRUE(seen.insert(path).second) << "tools/assets.txt: " << path << " is listed twice";
    }
    EXPECT_GT(listed, 0);
    std::ifstream map(src / "tools/art_map.txt");
    ASSERT_TRUE(map) << "no art map";
    int mapped = 0;
    while (std::getline(map, line)) {
        // Comments, and the world map's grounds ("=C source").
        if (line.empty() || line[0] == '#' || line[0] == '=') continue;
        std::istringstream(line) >> path;
        ++mapped;
        // A name with an ending is a file of the program folder (a sound without its package is
        // its generated stand-in).
        const fs::path file = game / path;
        const bool is_file = file.has_extension();
        fs::path stand_in = file;
        stand_in.replace_extension(".wav");
        EXPECT_TRUE(is_file ? fs::is_regular_file(file) || fs::is_regular_file(stand_in) : picture_exists(game, path))
            << "tools/art_map.txt: " << path << " has no file";
        EXPECT_TRUE(seen.insert("map:" + path).second) << "tools/art_map.txt: " << path << " is mapped twice";
    }
    EXPECT_GT(mapped, 0);
}

// Every whole picture name the code writes as a literal ("ico/flee", "ui/itm_hot") in one of the
// picture folders names a file. Names the code completes (a trailing "_" or "/", a format) are
// left to the walks that build them.
TEST(PictureNames, PictureNamesWrittenInTheCodeExist)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    const fs::path game = test_env::bundled_program_dir();
    std::set<std::string> folders;
    for (const fs::directory_entry& e : fs::directory_iterator(game / "gfx"))
        if (e.is_directory()) folders.insert(e.path().filename().string());
    ASSERT_TRUE(folders.count("ico") && folders.count("ui")) << "no picture folders in " << game;
    // Drawn only when a mod supplies it: the frame stretched over the battle map.
    const std::set<std::string> optional{"bgs/bf_bdr"};
    const std::regex literal(R"re(u"([a-z_0-9]+)/([A-Za-z_0-9/]+)")re");
    int names = 0;
    for (const char* dir : {"app", "gui", "maps", "rules", "items", "units", "battle", "battle_ui", "sheets", "world",
                            "scenes", "story", "business", "menus", "src"}) {
        if (!fs::is_directory(src / dir)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(src / dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
                const std::string folder = (*m)[1], rest = (*m)[2];
                if (!folders.count(folder) || rest.ends_with("_") || rest.ends_with("/") ||
                    optional.count(folder + "/" + rest))
                    continue;
                ++names;
                EXPECT_TRUE(picture_exists(game, folder + "/" + rest))
                    << fs::relative(e.path(), src).string() << ": " << folder << "/" << rest << " has no picture";
            }
        }
    }
    EXPECT_GT(names, 100) << "the code's picture names were not found";
}

// Bundled items: the start-up's loaders read the bundled rules and items.
class PictureNamesItems : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
        lua_open_all();
        debug_capture_t quiet;
        bundled_battle_rules_load();
    }
    void TearDown() override
    {
        bundled_battle_rules_reset();
        LuaTest::TearDown();
        config_close();
    }

    hook_state_guard_t hooks;
};

// The item pictures the loot of many seeded treasure rolls asks for, at the dialog's 64 pixels:
// templates, potions and scrolls by their power, bags, unique items.
TEST_F(PictureNamesItems, EveryLootItemHasItsPicture)
{
    const fs::path game = test_env::bundled_program_dir();
    std::set<std::string> missing, seen;
    for (int seed = 1; seed <= 80; ++seed)
        for (int32_t lv : {1, 3, 6, 10, 15, 20}) {
            rnd_seed(seed);
            std::vector<itm2_t> loot;
            treasure(loot, lv, 1 + seed % 4, 40 + seed % 60);
            for (const itm2_t& it : loot) {
                const std::string name = utf8_from_wcs(it.icon_path(64).view());
                if (seen.insert(name).second && !picture_exists(game, name))
                    missing.insert(name + " (item " + std::to_string(it.id) + ")");
            }
        }
    EXPECT_GT(seen.size(), 10u) << "the treasure rolls gave too few kinds of item";
    for (const std::string& m : missing) ADD_FAILURE() << "loot picture " << m << " has no file";
}

// Every bag the chest maker can make has its picture: each bag template, each chest material a
// locked one can take (edged where the material may be), each colour where the template takes one.
// Every build of the bundled rules has the picture the unit lines and the build list show.
TEST_F(PictureNamesItems, EveryBuildHasItsPicture)
{
    const fs::path game = test_env::bundled_program_dir();
    std::string missing;
    for (int32_t id : u_bld_ids())
        if (!picture_exists(game, "clss/bld_" + std::to_string(id)))
            missing += " " + std::to_string(id);
    EXPECT_GT(u_bld_ids().size(), 10u);
    EXPECT_TRUE(missing.empty()) << "builds without a picture:" << missing;
}

TEST_F(PictureNamesItems, EveryBagOfEveryMaterialAndColourHasItsPicture)
{
    const fs::path game = test_env::bundled_program_dir();
    if (bag_cids().empty()) load_chests();
    ASSERT_FALSE(bag_cids().empty());
    ASSERT_FALSE(chest_var_ids().empty());
    std::vector<int32_t> colours{0};
    colours.insert(colours.end(), bag_cids().begin(), bag_cids().end());
    int32_t names = 0;
    for (int32_t id : itm_ids_of_type(17)) {
        const itm_t& tp = item_template(id);
        std::vector<std::pair<int32_t, uint32_t>> mats{{0, 0}};
        if (tp.lock_dc > 0) {
            mats.clear();
            for (int32_t m : chest_var_ids()) {
                mats.push_back({m, 0});
                if (m == chest_mat_default || m == chest_mat_wood) mats.push_back({m, itm_f_edged});
            }
        }
        for (const auto& [mat, flags] : mats)
            for (int32_t c : (tp.f & 0x1) ? colours : std::vector<int32_t>{0}) {
                itm2_t it;
                it.set(id, 1);
                it.mat = mat;
                it.flags |= flags;
                it.sub = c;
                const std::string name = utf8_from_wcs(it.icon_path(64).view());
                ++names;
                EXPECT_TRUE(picture_exists(game, name)) << "bag " << id << ": " << name << " has no file";
            }
    }
    EXPECT_GT(names, 5);
}

// A sound name (below sfx/, no extension) is a sound file of the program folder.
bool sound_exists(const fs::path& game, const std::string& name)
{
    const fs::path base = game / "sfx" / name;
    for (const char* ext : {".wav", ".ogg"})
        if (fs::is_regular_file(base.string() + ext)) return true;
    return false;
}

// The bundled actions and the actions of the item powers (what a potion, scroll or wand casts).
std::set<int32_t> bundled_acts()
{
    std::set<int32_t> acts;
    for (int32_t id = 1; id < pwr_tbl_size; ++id)
        if (pwr_exists(id) && pwr_by_id(id).as_act()) acts.insert(id);
    for (int32_t t = 1; t <= 34; ++t)
        for (int32_t id : itm_ids_of_type(t)) {
            itm2_t it;
            it.set(id, 1);
            const int32_t p = itm_act_pwr(it);
            if (p > 0 && pwr_exists(p) && pwr_by_id(p).as_act()) acts.insert(p);
        }
    return acts;
}

// What a battle asks of the folder for every bundled action, item power and trap, through the
// name builders the battle itself calls: the hit, ray or spray picture, the missile of a ranged
// action with and without each weapon group, the effect sound, and a trap's effect. Each missing
// name is returned with the first action or trap that asks for it; `asked` counts the names.
std::map<std::string, std::string> battle_files_missing(const std::function<bool(const std::string&)>& pic,
                                                        const std::function<bool(const std::string&)>& snd,
                                                        size_t& asked)
{
    std::map<std::string, std::string> missing;
    std::set<std::string> seen;
    const auto need = [&](bool is_pic, const Str& name, const std::string& who) {
        const std::string n = utf8_from_wcs(name.view());
        if (!seen.insert((is_pic ? "gfx/" : "sfx/") + n).second) return;
        if (!(is_pic ? pic(n) : snd(n))) missing.emplace((is_pic ? "gfx/" : "sfx/") + n, who);
    };
    for (int32_t id : bundled_acts()) {
        const act_t& a = *pwr_by_id(id).as_act();
        const std::string who = "action " + std::to_string(id) + " " + utf8_from_wcs(a.k.view());
        need(true, act_fx_pic(a, nullptr), who);
        need(false, act_eff_snd_name(nullptr, a), who);
        if (a.is_ranged())
            for (int32_t grp = 0; grp <= 13; ++grp) need(true, act_missile_pic_grp(a, grp), who);
    }
    for (int32_t id : itm_derived().traps)
        need(true, str_cat(Str(u"effects/"), trap_fx_name(item_template(id))), "trap " + std::to_string(id));
    asked = seen.size();
    return missing;
}

class BattleFiles : public PictureNamesItems {};

TEST_F(BattleFiles, EveryActionItemPowerAndTrapFindsItsPicturesAndSounds)
{
    const fs::path game = test_env::bundled_program_dir();
    const auto pic = [&](const std::string& n) { return picture_exists(game, n); };
    const auto snd = [&](const std::string& n) { return sound_exists(game, n); };
    size_t asked = 0;
    const auto missing = battle_files_missing(pic, snd, asked);
    EXPECT_GT(asked, 40u) << "the walk asked for too few names";
    EXPECT_FALSE(itm_derived().traps.empty());
    for (const auto& [name, who] : missing) ADD_FAILURE() << name << " (asked by " << who << ") is not in " << game;
    // The ones play met: the Mend Wounds draught and Force Darts.
    for (const char* n : {"effects/_dt_pe", "effects/_dt_force", "missiles/_dt_force"})
        EXPECT_TRUE(picture_exists(game, n)) << n;

    // The walk reaches them: with one of them gone from the folder, it is reported.
    for (const std::string gone : {"gfx/effects/_dt_pe", "gfx/effects/_dt_force", "sfx/dt_force"}) {
        const auto hide_pic = [&](const std::string& n) { return "gfx/" + n != gone && pic(n); };
        const auto hide_snd = [&](const std::string& n) { return "sfx/" + n != gone && snd(n); };
        EXPECT_EQ(battle_files_missing(hide_pic, hide_snd, asked).count(gone), 1u) << gone << " is never asked for";
    }
}

// Every damage type has its hit, ray, spray and missile pictures, used or not yet.
TEST_F(BattleFiles, EveryDamageTypeHasItsPictures)
{
    const fs::path game = test_env::bundled_program_dir();
    for (int32_t t = 0; t < dmg_type_count; ++t) {
        const std::string k = utf8_from_wcs(dmg_type_by_id(t).k.view());
        for (const std::string& n : {"effects/_dt_" + k, "effects/_dt1_ray_" + k, "effects/_dt2_spray_" + k,
                                     "missiles/_dt_" + k})
            EXPECT_TRUE(picture_exists(game, n)) << "type " << t << ": " << n;
    }
}

// A damage type's sound ("dt_" + its key) that a bundled action can play is a real sound the art map
// copies, never a generated click; a click that no action plays has no row in the asset list at all.
TEST_F(BattleFiles, DamageTypeSoundsAreRealWhereAnActionPlaysThem)
{
    const fs::path src = OMBRATH_TEST_SOURCE_DIR;
    std::set<std::string> played;
    for (int32_t id : bundled_acts()) played.insert(utf8_from_wcs(act_eff_snd_name(nullptr, *pwr_by_id(id).as_act()).view()));
    std::set<std::string> rows, copied;
    {
        std::ifstream assets(src / "tools/assets.txt");
        std::string line, path;
        while (std::getline(assets, line))
            if (std::istringstream(line) >> path && path.starts_with("sfx/")) rows.insert(path);
        std::ifstream map(src / "tools/art_map.txt");
        while (std::getline(map, line))
            if (std::istringstream(line) >> path && path.starts_with("sfx/")) copied.insert(path);
    }
    int32_t real = 0;
    for (int32_t t = 0; t < dmg_type_count; ++t) {
        const std::string n = "dt_" + utf8_from_wcs(dmg_type_by_id(t).k.view());
        for (const std::string& name : {n, n + "100"}) {
            const bool is_real = copied.count("sfx/" + name + ".ogg") != 0;
            real += is_real ? 1 : 0;
            if (played.count(name))
                EXPECT_TRUE(is_real) << name << " is played by an action but is a generated click";
            else if (!is_real)
                EXPECT_FALSE(rows.count("sfx/" + name + ".wav")) << name << " is played by no action but has a row";
        }
    }
    EXPECT_GT(real, 10) << "the walk found too few sounds";
}

}  // namespace picture_names_test
