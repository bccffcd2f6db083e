// The character manager over the bundled texts and rules: the file numbers of legacy files and of
// new characters (with stored numbers out of range), the folder made with the ready-made characters
// at the first opening, and the dialog run with a script of checks per frame: OK refused or taken
// in both modes, the copies made, the files left as they were.
#include "sheets/pc_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/ini.h"
#include "base/str_test_util.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/edt.h"
#include "gui/lv.h"
#include "gui/mgr_dlg.h"
#include "lvup_dlg_fixture.h"
#include "rules/lv_cost.h"
#include "rules/session.h"
#include "units/make/u_ready_pcs.h"
#include "units/progress/u_xp.h"
#include "units/save/u_save.h"
#include "units/save/u_unit_old.h"

namespace pc_mgr_test {

namespace fs = std::filesystem;

TEST(PcLegacyNumber, NumberRangesAndNamesThatAreNoNumber)
{
    const std::pair<const char16_t*, int32_t> rows[] = {
        {u"7", 1007},           {u"1", 1001},           {u"99", 1099},       {u"100", 2100},
        {u"150", 2150},         {u"0", 2001},           {u"x", 2001},        {u"-7", 2001},
        {u"99999999999", 2001}, {u"2147481647", 2147483647}, {u"2147481648", 2001}, {u"", 2001},
    };
    for (const auto& [name, number] : rows)
        EXPECT_EQ(pc_legacy_number(Str(name)), number) << u8(name);
}

class PcMgrTest : public LvupKit {
protected:
    void SetUp() override
    {
        LvupKit::SetUp();
        pre_pcs_init();
        pc_mgr_run_reset();
        mode_keep_ = game_mode;
        game_mode = gm_arena;
        game_cmd_queue_clear();
        pcs = prog.path() / "saves" / "pcs";
    }
    void TearDown() override
    {
        app_hooks().layout = nullptr;
        game_mode = mode_keep_;
        game_cmd_queue_clear();
        pre_pcs_reset();
        LvupKit::TearDown();
    }
    // Runs the manager; from frame 3 on each step runs on its own frame, then OK is tried (or the
    // dialog cancelled); a refused OK leaves it open until the frame limit cancels it.
    bool run(int32_t mode, std::vector<std::function<void()>> steps, bool ok = true)
    {
        size_t at = 0;
        int frames = 0;
        app_hooks().layout = [&] {
            ++frames;
            box_slot_t* msg = box_slot("msg");
            if (msg && msg->busy) {
                ++refusals;
                end_modal(modal_ok);
                return;
            }
            for (const char* b : {"cfm", "trk"})
                if (box_slot_t* box = box_slot(b); box && box->busy) {
                    ++asked;
                    end_modal(answer);
                    return;
                }
            if (frames > 40) {
                end_modal(modal_cancel);
                return;
            }
            if (frames < 3 || !pc_mgr_wnd())
                return;
            if (at < steps.size()) {
                steps[at++]();
            } else if (at == steps.size()) {
                ++at;
                auto* d = static_cast<dlg2_t*>(pc_mgr_wnd());
                ok_on = d->ok_btn && !d->ok_btn->has_style(ws_disabled);
                count_seen = pc_mgr_list()->title ? u8(pc_mgr_list()->title->text) : "";
                if (ok)
                    d->try_end(modal_ok, d->ok_btn);
                else
                    end_modal(modal_cancel);
            }
        };
        const bool r = pc_mgr_run(mode);
        app_hooks().layout = nullptr;
        return r;
    }
    // Checks the items of the list named by their character names.
    static std::function<void()> check(std::vector<std::string> names)
    {
        return [names] {
            lv_t* l = pc_mgr_list();
            for (li_t* it : l->items)
                for (const std::string& n : names)
                    if (it->data && u8(static_cast<unit_t*>(it->data)->name) == n)
                        it->set_check(true);
        };
    }
    // The bytes of every file of the character folder.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> out;
        if (!fs::exists(pcs))
            return out;
        for (const auto& e : fs::directory_iterator(pcs)) {
            std::ifstream f(e.path(), std::ios::binary);
            std::ostringstream s;
            s << f.rdbuf();
            out[e.path().filename().string()] = s.str();
        }
        return out;
    }
    // Names of the listed characters, in list order.
    static std::vector<std::string> listed()
    {
        std::vector<std::string> out;
        for (li_t* it : pc_mgr_list()->items)
            out.push_back(it->data ? u8(static_cast<unit_t*>(it->data)->name) : "?");
        return out;
    }
    static void touch(const fs::path& p, const char* text = "x") { std::ofstream(p) << text; }

    fs::path pcs;        // the character folder
    int refusals = 0;    // message boxes answered
    int asked = 0;       // confirmation and level boxes answered
    int answer = modal_ok;  // their answer
    bool ok_on = false;  // OK was enabled when the script ended
    std::string count_seen;  // the list's title when the script ended
    game_mode_t mode_keep_{};
};

TEST_F(PcMgrTest, FileNumbersFromTheStoredSettingAndTheFilesThere)
{
    fs::create_directories(pcs);
    struct row_t {
        const char* what;
        const char16_t* stored;           // "next_pc_id" ("": empty, as when missing)
        std::vector<int32_t> existing;    // character files already there
        int32_t number;                   // the number taken (0: refused)
        int32_t next;                     // "next_pc_id" afterwards
    };
    const row_t rows[] = {
        {"empty", u"", {}, 2001, 2002},
        {"zero starts at 2001", u"0", {}, 2001, 2002},
        {"up to 2000 reads as 2001", u"2000", {}, 2001, 2002},
        {"negative", u"-5", {}, 2001, 2002},
        {"no number", u"abc", {}, 2001, 2002},
        {"a taken number is skipped", u"0", {2001}, 2002, 2003},
        {"a stored number is kept", u"2500", {2500, 2501}, 2502, 2503},
        {"the top number is taken once", u"2147483647", {}, 2147483647, 2147483647},
        {"past the top: refused", u"2147483647", {2147483647}, 0, 2147483647},
        {"beyond int32 reads as no number", u"99999999999", {}, 2001, 2002},
    };
    for (const row_t& r : rows) {
        fs::remove_all(pcs);
        fs::create_directories(pcs);
        for (int32_t n : r.existing)
            touch(pcs / (std::to_string(n) + ".txt"));
        get_config().set_str(u"next_pc_id", r.stored, u"Main");
        EXPECT_EQ(pc_file_number(), r.number) << r.what;
        EXPECT_EQ(cfg_main_int(u"next_pc_id", -1), r.next) << r.what;
    }
}

TEST_F(PcMgrTest, LegacyFilesMoveToTheirNumbersOnceARun)
{
    fs::create_directories(pcs);
    for (const char* n : {"7", "150", "x", "-7", "99999999999"})
        touch(pcs / (std::string(n) + ".pc"), n);
    touch(pcs / "2001.u", "kept");
    EXPECT_EQ(pc_files_migrate(), 5);
    const std::map<std::string, std::string> want = {
        {"1007.u", "7"}, {"2150.u", "150"}, {"2001.u", "kept"},
        // The three names that are no number take the free numbers after 2001, in listing order.
        {"2002.u", "-7"}, {"2003.u", "99999999999"}, {"2004.u", "x"},
    };
    EXPECT_EQ(files(), want);
    touch(pcs / "8.pc");
    EXPECT_EQ(pc_files_migrate(), 0) << "once a run";
    EXPECT_TRUE(fs::exists(pcs / "8.pc"));
}

TEST_F(PcMgrTest, FirstOpeningWritesTheReadyMadeCharactersAndASecondRestoresNothing)
{
    ASSERT_FALSE(fs::exists(pcs));
    EXPECT_FALSE(run(0, {}, false));
    const auto first = files();
    EXPECT_EQ(first.size(), pre_pc_blds.size());
    EXPECT_TRUE(first.count("1001.txt"));
    EXPECT_EQ(pc_mgr_list()->count(), int32_t(first.size()));
    fs::remove(pcs / "1001.txt");
    // Files that do not read as a character are not listed, and stay.
    touch(pcs / "junk.txt", "\x01\x02 not a character");
    touch(pcs / "2002.txt", "");
    touch(pcs / "2003.txt", "version=49\r\nname=Half\r\n");
    EXPECT_FALSE(run(0, {}, false));
    EXPECT_FALSE(fs::exists(pcs / "1001.txt")) << "a second opening restores nothing";
    EXPECT_EQ(pc_mgr_list()->count(), int32_t(first.size()) - 1);
    for (const char* f : {"junk.txt", "2002.txt", "2003.txt"})
        EXPECT_TRUE(fs::exists(pcs / f)) << f;
}

// A character file without a version is an old or a hand-made one: read by the manager, its items
// lose the fields old records never held, whatever the save version; one with its version keeps
// them. The flag that tells the reader is down again after the manager's reading.
TEST_F(PcMgrTest, AnOldCharacterFileIsRepairedAsItIsRead)
{
    EXPECT_FALSE(run(0, {}, false));
    ASSERT_GE(files().size(), 2u);
    // Each file's first item gets a level, a seed and a sub-kind (values 11 to 13 of its text);
    // the first file also loses its version.
    std::map<std::string, std::string> slot_of, char_of;  // by file: the item's slot, the character's name
    for (const char* name : {"1001.txt", "1002.txt"}) {
        std::string text = files().at(name);
        const size_t n = text.find("\nname=") + 6;
        char_of[name] = text.substr(n, text.find_first_of("\r\n", n) - n);
        if (std::string(name) == "1001.txt") {
            const size_t v = text.find("ver=");
            ASSERT_NE(v, std::string::npos);
            text.replace(v, text.find_first_of("\r\n", v) - v, "ver=0");
        }
        const size_t sect = text.find("[eqps]");
        ASSERT_NE(sect, std::string::npos) << name << " wears something";
        const size_t line = text.find_first_not_of("\r\n", text.find_first_of("\r\n", sect));
        const size_t eq = text.find('=', line), end = text.find_first_of("\r\n", line);
        std::vector<std::string> vals;
        std::stringstream vs(text.substr(eq + 1, end - eq - 1));
        for (std::string v; std::getline(vs, v, ',');) vals.push_back(v);
        ASSERT_EQ(vals.size(), 15u);
        vals[10] = "3", vals[11] = "55", vals[12] = "2";
        std::string joined;
        for (const std::string& v : vals) joined += (joined.empty() ? "" : ",") + v;
        text.replace(eq + 1, end - eq - 1, joined);
        slot_of[name] = text.substr(line, eq - line);
        std::ofstream(pcs / name, std::ios::binary) << text;
    }
    const int32_t ver_keep = save_ver;
    save_ver = save_ver_current;
    std::map<int32_t, std::vector<int32_t>> got;  // character file number: level, seed, sub-kind
    EXPECT_FALSE(run(0, {[&] {
                           for (li_t* it : pc_mgr_list()->items) {
                               const auto* u = static_cast<const unit_t*>(it->data);
                               for (const auto& [name, slot] : slot_of)
                                   if (u && u8(u->name) == char_of[name]) {
                                       const itm2_t& i = u->eqpts.eqps[size_t(std::stoi(slot))];
                                       got[std::stoi(name)] = {i.lv, i.seed, i.sub};
                                   }
                           }
                       }},
                     false));
    save_ver = ver_keep;
    EXPECT_EQ(got[1001], (std::vector<int32_t>{0, 0, 0})) << "no version: repaired";
    EXPECT_EQ(got[1002], (std::vector<int32_t>{3, 55, 2})) << "its version: as written";
    EXPECT_FALSE(pc_file_reading);
}

TEST_F(PcMgrTest, DeleteTakesTheCheckedFilesWithTheirOlderForm)
{
    EXPECT_FALSE(run(0, {}, false));
    const std::vector<std::string> all = listed();
    touch(pcs / "1001.u", "older form");
    EXPECT_FALSE(run(0, {check({all[0]}),
                         [] {
                             auto* d = dynamic_cast<mgr_dlg_t*>(pc_mgr_wnd());
                             d->on_child_cmd(d->del_btn);
                         }},
                     false));
    EXPECT_EQ(asked, 1) << "asked first";
    EXPECT_FALSE(fs::exists(pcs / "1001.txt"));
    EXPECT_FALSE(fs::exists(pcs / "1001.u"));
    EXPECT_TRUE(fs::exists(pcs / "1002.txt"));
    EXPECT_EQ(listed(), std::vector<std::string>(all.begin() + 1, all.end()));
}

TEST_F(PcMgrTest, NewCharacterCancelledMakesNoFileAndNoItem)
{
    EXPECT_FALSE(run(0, {}, false));
    const auto before = files();
    const int32_t items = pc_mgr_list()->count();
    get_config().set_str(u"next_pc_id", u"2001", u"Main");
    bool seen = false;
    EXPECT_FALSE(run(0, {[&] {
                              auto* d = dynamic_cast<mgr_dlg_t*>(pc_mgr_wnd());
                              // The level-up dialog's run is cancelled on its first frame.
                              const auto keep = app_hooks().layout;
                              app_hooks().layout = [&] {
                                  if (lvup_dlg() && modal_top() == lvup_dlg()) {
                                      seen = true;
                                      end_modal(modal_cancel);
                                  }
                              };
                              d->on_child_cmd(d->new_btn);
                              app_hooks().layout = keep;
                          }},
                     false));
    EXPECT_TRUE(seen) << "the level-up dialog opened";
    EXPECT_EQ(files(), before);
    EXPECT_EQ(pc_mgr_list()->count(), items);
    EXPECT_EQ(cfg_main_int(u"next_pc_id", -1), 2001) << "no number taken";
}

TEST_F(PcMgrTest, AdventureLevelBoxCancelledOpensNothing)
{
    game_mode = gm_adv;
    join(warrior(3, false));
    answer = modal_cancel;
    EXPECT_FALSE(run(1, {}));
    EXPECT_EQ(asked, 1) << "the level of the new characters is asked first";
    EXPECT_EQ(pc_mgr_wnd(), nullptr) << "the manager never opened";
    EXPECT_EQ(plyr_pty().members.size(), 1u);
}

TEST_F(PcMgrTest, MakeAPartyOfTheCheckedCharacters)
{
    EXPECT_FALSE(run(0, {}, false));
    const std::vector<std::string> all = listed();
    ASSERT_GE(all.size(), 7u);
    const std::vector<std::string> four(all.begin(), all.begin() + 4);
    const auto before = files();
    u_pc_id_ctr = 1001;
    // The frame after OK may take the party's command before the run returns.
    std::vector<int32_t> cmds;
    const auto keep_cmd = app_hooks().cmd;
    app_hooks().cmd = [&](const game_cmd_t& c) {
        cmds.push_back(c.code);
        return keep_cmd ? keep_cmd(c) : 0;
    };
    ASSERT_TRUE(run(0, {check(four), [] { pc_mgr_name_edt()->set_text(Str(u"Dawn Watch"), true); }}))
        << "refusals " << refusals << " ok " << ok_on;
    EXPECT_TRUE(ok_on);
    const plyr_pty_t& p = plyr_pty();
    ASSERT_EQ(p.members.size(), 4u);
    EXPECT_EQ(u8(p.name), "Dawn Watch");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(u8(p.members[i]->name), four[i]);
        EXPECT_EQ(p.members[i]->id, int32_t(1001 + i)) << "fresh ids from 1001";
    }
    EXPECT_EQ(files(), before) << "the character files are not touched";
    while (auto c = game_cmd_take(false))
        cmds.push_back(c->code);
    app_hooks().cmd = keep_cmd;
    EXPECT_EQ(cmds, std::vector<int32_t>{0xB006}) << "the party changed";
}

TEST_F(PcMgrTest, OkIsOffForNoneTooManyOrNoPartyName)
{
    EXPECT_FALSE(run(0, {}, false));
    const std::vector<std::string> all = listed();
    ASSERT_GE(all.size(), 7u);
    // The counter is green for any count the party may take, red for none or too many.
    struct row_t {
        const char* what;
        size_t checked;
        const char16_t* name;
        const char* count;
    };
    const row_t rows[] = {{"none", 0, u"P", "<c=tr>0/6</c>"},
                          {"seven", 7, u"P", "<c=tr>7/6</c>"},
                          {"no name", 2, u"", "<c=tg>2/6</c>"},
                          {"one", 1, u"P", "<c=tg>1/6</c>"},
                          {"six", 6, u"P", "<c=tg>6/6</c>"}};
    for (const row_t& r : rows) {
        plyr_pty().clear();
        const std::vector<std::string> some(all.begin(), all.begin() + long(r.checked));
        const Str name(r.name);
        const bool made =
            run(0, {check(some), [name] { pc_mgr_name_edt()->set_text(name, true); }}, false);
        EXPECT_FALSE(made) << r.what;
        EXPECT_EQ(ok_on, r.checked >= 1 && r.checked <= 6 && r.name[0] != 0) << r.what;
        EXPECT_NE(count_seen.find(r.count), std::string::npos) << r.what << ": " << count_seen;
    }
}

// Ctrl+A in the party's name selects it whole, so the typed name replaces the default one. The key
// message carries Ctrl as it went down: in a quick chord it is let go before the message is read.
TEST_F(PcMgrTest, CtrlAInThePartyNameSelectsItWhole)
{
    EXPECT_FALSE(run(0, {}, false));
    const std::vector<std::string> all = listed();
    ASSERT_GE(all.size(), 4u);
    const std::vector<std::string> four(all.begin(), all.begin() + 4);
    const auto type_over = [] {
        _edt_t* e = pc_mgr_name_edt();
        ASSERT_NE(e, nullptr);
        ASSERT_FALSE(e->text().empty()) << "the default name";
        ui_set_focus(e);
        dispatch_message({UI_KEY_DOWN, 'a', intptr_t(ui_kmod_ctrl & 0x40)});
        const char16_t typed[] = u"Iron Band";
        dispatch_message({UI_TEXT, reinterpret_cast<intptr_t>(typed)});
    };
    // The frame after OK may take the party's command before the run returns.
    const auto keep_cmd = app_hooks().cmd;
    app_hooks().cmd = [&](const game_cmd_t& c) { return keep_cmd ? keep_cmd(c) : 0; };
    ASSERT_TRUE(run(0, {check(four), type_over}));
    while (game_cmd_take(false)) {
    }
    app_hooks().cmd = keep_cmd;
    EXPECT_EQ(u8(plyr_pty().name), "Iron Band");
}

TEST_F(PcMgrTest, AddToTheArenaPartyUpToTheFreePlaces)
{
    EXPECT_FALSE(run(0, {}, false));
    const std::vector<std::string> all = listed();
    for (int i = 0; i < 4; ++i) {
        auto u = warrior(3, false);
        u->xp = 3000 + i;
        join(std::move(u));
    }
    ASSERT_FALSE(run(1, {check({all[0], all[1], all[2]})}));
    EXPECT_FALSE(ok_on) << "three checked with two free places";
    EXPECT_EQ(plyr_pty().members.size(), 4u);
    ASSERT_TRUE(run(1, {check({all[0], all[1]})}));
    const plyr_pty_t& p = plyr_pty();
    ASSERT_EQ(p.members.size(), 6u);
    EXPECT_EQ(u8(p.members[4]->name), all[0]);
    EXPECT_EQ(p.members[4]->xp, 3003) << "the party's highest experience";
    EXPECT_EQ(p.members[5]->xp, 3003);
    EXPECT_GT(p.members[5]->id, 1000);
}

TEST_F(PcMgrTest, AdventureRefusesALevelAboveTheLimitAndAShortPurse)
{
    EXPECT_FALSE(run(0, {}, false));
    const std::vector<std::string> all = listed();
    game_mode = gm_adv;
    join(warrior(1, false));
    // A level-2 character on file.
    auto hi = warrior(2, false);
    hi->name = Str(u"Highborn");
    ASSERT_TRUE(save_file(*hi, str_from_utf8((pcs / "2001.txt").string().c_str())));

    plyr_pty().gold = 1e6;
    EXPECT_FALSE(run(1, {check({"Highborn"})}));
    EXPECT_EQ(refusals, 1) << "s_add_high_lv";
    EXPECT_EQ(plyr_pty().members.size(), 1u);

    const int32_t fee = pc_hire_cost(1, pc_hire_pct_adv);
    EXPECT_EQ(fee, level_cost_pct(level_cost2(1), 500));
    plyr_pty().gold = fee - 1;
    EXPECT_FALSE(run(1, {check({all[0]})}));
    EXPECT_EQ(plyr_pty().members.size(), 1u) << "a short purse copies nothing";
    EXPECT_DOUBLE_EQ(plyr_pty().gold, fee - 1);

    plyr_pty().gold = fee + 5;
    ASSERT_TRUE(run(1, {check({all[0]})}));
    EXPECT_EQ(pc_mgr_fee(), fee);
    ASSERT_EQ(plyr_pty().members.size(), 2u);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 5);
    EXPECT_EQ(plyr_pty().members[1]->xp, xp_for_lv(1));
}

}  // namespace pc_mgr_test
