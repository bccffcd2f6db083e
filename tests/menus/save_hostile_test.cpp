// Save folders prepared by someone else, in every way the game finishes them: a slot tidied at the
// start, a slot that is the source of a copy, an arena run loaded. A mark naming files outside its
// set and links out of the folder change nothing outside, and the player is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "items/arena/arn_state.h"
#include "items/bank.h"
#include "menus/arn_save.h"
#include "menus/pty_files.h"
#include "menus/save_tree.h"
#include "save_state_guard.h"
#include "support/hostile_marks.h"
#include "support/temp_program_dir.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_save.h"
#include "units/u_hooks.h"

namespace save_hostile_test {

namespace fs = std::filesystem;
using hostile_marks::tree;

class SaveHostile : public TempProgramDirTest {
protected:
    SaveHostile()
    {
        world_kind = wk_fixed;
        pf_hooks().tell = [this](const Str& t) { told += u8(t) + "\n"; };
    }
    ~SaveHostile() override { pf_hooks() = pf_keep_; }

    // Checks a folder after a hostile row was finished there: the victim as it was, the mark kept
    // aside and said once, the links out kept aside, the good line finished, no stolen file.
    void expect_held(const fs::path& dir, const hostile_marks::row_t& r,
                     const std::map<std::string, std::string>& victim_was) const
    {
        EXPECT_EQ(tree(victim()), victim_was) << "nothing outside the folder changed";
        EXPECT_FALSE(fs::exists(dir / "stolen.txt"));
        EXPECT_FALSE(fs::exists(dir / "files.commit"));
        EXPECT_EQ(prog.read(fs::relative(dir / "files.commit.bad", prog.path()).string()),
                  r.mark + hostile_marks::good_line());
        EXPECT_TRUE(fs::is_symlink(dir / "out.bad"));
        EXPECT_NE(told.find("The save file files.commit is not the game's own (its line"), std::string::npos) << told;
        EXPECT_NE(told.find("and was kept as files.commit.bad: the game goes on without it."), std::string::npos) << told;
        EXPECT_NE(told.find("The save file out is not the game's own (it is a link that leads out of its folder"),
                  std::string::npos)
            << told;
        EXPECT_EQ(told.find("files.commit", told.find("files.commit.bad") + 20), std::string::npos) << "said once: " << told;
    }
    fs::path victim() const { return prog.path() / "victim"; }

    std::string told;  // what the player was told

private:
    save_state_guard_t state_;
    pf_hooks_t pf_keep_ = pf_hooks();
};

// A slot of the fixed world's game 1 with its own files; the start's tidy of every slot, and the
// source of a copy into another slot, each finish a hostile mark without reaching outside. The
// copy holds no link and no file from outside.
TEST_F(SaveHostile, ASlotsMarkAndLinksReachNothingOutsideAtTheStartAndInACopy)
{
    const fs::path slot = fs::path(u8(save_slot_dir(1, 1001)));
    const fs::path copy = fs::path(u8(save_slot_dir(1, 1002)));
    const hostile_marks::own_t own{"main.txt", "my_pty.txt", "units"};
    for (const bool at_start : {true, false}) {
        for (const hostile_marks::row_t& r : hostile_marks::rows(victim(), own)) {
            SCOPED_TRACE(r.name + (at_start ? " at the start" : " in a copy"));
            fs::remove_all(prog.path() / "saves");
            prog.write(fs::relative(slot / "main.txt", prog.path()).string(), "main");
            prog.write(fs::relative(slot / "my_pty.txt", prog.path()).string(), "party");
            prog.write(fs::relative(slot / "units/1001.txt", prog.path()).string(), "pc");
            fs::create_directories(slot.parent_path().parent_path() / "auto_save");
            hostile_marks::plant(slot, victim(), own, r);
            const auto victim_was = tree(victim());
            told.clear();
            if (at_start) {
                saves_tidy();
            } else {
                ASSERT_EQ(copy_save_slot(1, 1001, 1002), sc_copied);
                const auto copied = tree(copy);
                for (const auto& [name, bytes] : copied)
                    EXPECT_FALSE(bytes.starts_with("-> ") || bytes.starts_with("victim")) << name << " " << bytes;
                EXPECT_EQ(prog.read(fs::relative(copy / "main.txt", prog.path()).string()), "main");
            }
            expect_held(slot, r, victim_was);
            EXPECT_EQ(prog.read(fs::relative(slot / "main.txt", prog.path()).string()), "main");
        }
    }
}

// The same marks in an arena run's folder: the run loads, nothing outside changes, and its next
// save holds.
TEST_F(SaveHostile, AnArenaRunsMarkAndLinksReachNothingOutside)
{
    unit_hooks_t units_keep = unit_hooks();
    pty_hooks_t pty_keep = pty_hooks();
    arn_save_hooks_t arn_keep = arn_save_hooks();
    const int32_t ctr_keep = u_pc_id_ctr;
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    pty_hooks().pre_pc = [](int32_t bld) {
        auto u = std::make_unique<unit_t>();
        u->name = str_fmt(u"Hero %d", bld);
        u->lv = 2;
        return u;
    };
    std::vector<std::string> notices;
    arn_save_hooks().notice = [&](const Str& text, int32_t) { notices.push_back(u8(text)); };
    game_mode = gm_arena;
    world_kind = wk_generated;
    last_arn = 0;
    cur_game_id = 0;
    u_pc_id_ctr = 1001;
    plyr_pty().clear();
    reset_arena_state();
    bank_reset();
    ASSERT_TRUE(arena_new_run(0x400, 2));
    const int32_t id = cur_game_id;
    const fs::path run = fs::path(u8(arena_run_path(id)));
    fs::copy(run, prog.path() / "pristine", fs::copy_options::recursive);

    const hostile_marks::own_t own{"arn.txt", "my_pty.txt", "pcs"};
    for (const hostile_marks::row_t& r : hostile_marks::rows(victim(), own)) {
        SCOPED_TRACE(r.name);
        fs::remove_all(run);
        fs::copy(prog.path() / "pristine", run, fs::copy_options::recursive);
        hostile_marks::plant(run, victim(), own, r);
        const auto victim_was = tree(victim());
        const std::string arn = prog.read(fs::relative(run / "arn.txt", prog.path()).string());
        told.clear();
        notices.clear();
        plyr_pty().clear();
        reset_arena_state();
        last_arn = id;

        load_arena(id);
        EXPECT_EQ(cur_game_id, id) << "the run loads";
        EXPECT_TRUE(notices.empty());
        EXPECT_EQ(plyr_pty().members.size(), 2u);
        expect_held(run, r, victim_was);
        EXPECT_EQ(prog.read(fs::relative(run / "arn.txt", prog.path()).string()), arn);
        EXPECT_TRUE(save_arena());
        EXPECT_EQ(tree(victim()), victim_was);
    }
    plyr_pty().clear();
    reset_arena_state();
    bank_reset();
    unit_hooks() = units_keep;
    pty_hooks() = pty_keep;
    arn_save_hooks() = arn_keep;
    u_pc_id_ctr = ctr_keep;
}

}  // namespace save_hostile_test
