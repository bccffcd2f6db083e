// The new adventure's road through the character manager, in the real start-up run in-process:
// the main menu's new adventure, its set-up and house-rule dialogs taken as they are, then the
// manager scripted per frame: four ready-made characters checked make the party that stands on the
// world map; none or seven checked leave OK off; a character above the first level is refused with
// a message; a cancelled manager makes no game and the main menu stays.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/draw_core.h"
#include "app/wnd_tree.h"
#include "app/platform_sdl.h"
#include "base/game_cmd.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "gui/edt.h"
#include "gui/lv.h"
#include "menus/adv_cfg_dlg.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/wld_scene.h"
#include "sheets/hr_dlg.h"
#include "sheets/pc_mgr.h"
#include "units/make/u_ready_pcs.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"
#include "units/save/u_save.h"

namespace new_adv_road_test {

namespace fs = std::filesystem;

constexpr intptr_t new_fixed = 13;  // the main menu popup's new adventure in the fixed world

// The bytes of every file of a folder.
std::map<std::string, std::string> files_of(const fs::path& dir)
{
    std::map<std::string, std::string> out;
    if (!fs::exists(dir))
        return out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream f(e.path(), std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        out[e.path().filename().string()] = s.str();
    }
    return out;
}

// Saves what the screen shows now (the scene, then the windows) into OMBRATH_FRAME_DIR when set.
void save_shown(const char* name)
{
    const char* dir = std::getenv("OMBRATH_FRAME_DIR");
    if (!dir)
        return;
    clear_screen(0xFF000000);
    if (scene_t* s = current_scene())
        s->draw();
    wnd_tree().draw_tree(&ui_desktop_wnd());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_renderer(), &w, &h);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_RenderReadPixels(sdl_renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, surf->pixels, surf->pitch);
    fs::create_directories(dir);
    IMG_SavePNG(surf, (fs::path(dir) / name).string().c_str());
    SDL_FreeSurface(surf);
}

struct road_row_t {
    const char* name;
    size_t checked;  // ready-made characters checked, in list order
    bool high;       // a level-2 character on file is checked too
    bool ok;         // OK is pressed (else the manager is cancelled)
    bool made;       // a game starts
};

class NewAdvRoad : public ::testing::TestWithParam<road_row_t> {};

TEST_P(NewAdvRoad, ManagerMakesThePartyOrLeavesTheMenu)
{
    const road_row_t& row = GetParam();
    real_start_t start;
    const fs::path pcs = start.prog.path() / "saves" / "pcs";
    std::map<std::string, std::string> before, after;
    std::vector<std::string> chosen;
    std::vector<int32_t> cmds;
    bool ok_on = true, returned = false;
    int refused = 0, mgr_at = 0, kind_after = -1, mode_after = -1;
    bool world_scene = false;
    double gold = 0, adj = 0;
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    Str pty_name;
    start.run([&](int frame) {
        if (frame == 2) {
            if (row.high) {
                // The folder with the ready-made characters and one of level 2 beside them.
                fs::create_directories(pcs);
                pre_pcs_write();
                std::unique_ptr<unit_t> u = pre_pc_by_bld(1);
                u->name = Str(u"Highborn");
                u_lv_up_to(*u, 0, 2, true);
                save_file(*u, str_from_utf8((pcs / "2001.txt").string().c_str()));
            }
            const auto keep = app_hooks().cmd;
            app_hooks().cmd = [&cmds, keep](const game_cmd_t& c) {
                cmds.push_back(c.code);
                return keep ? keep(c) : 0;
            };
            main_menu_adv_act(new_fixed);
            returned = true;
            kind_after = scene_kind;
            mode_after = game_mode;
            world_scene = wld_scene_made() && current_scene() == &wld_scene();
            if (row.made)
                save_shown("world_four.png");
            gold = plyr_pty().gold;
            adj = start_gold_adj();
            for (const unit_t* u : plyr_pty().members) {
                ids.push_back(u->id);
                names.push_back(u8(u->name));
            }
            pty_name = plyr_pty().name;
            after = files_of(pcs);
            app_request_quit();
            return;
        }
        wnd_t* top = modal_top();
        if (top == nullptr)
            return;
        if (top == adv_cfg_dlg() || (hr_dlg() != nullptr && top == hr_dlg())) {
            end_modal(modal_ok);
        } else if (box_slot("msg")->busy) {
            ++refused;
            end_modal(modal_ok);
        } else if (top == pc_mgr_wnd()) {
            auto* d = static_cast<dlg2_t*>(top);
            lv_t* l = pc_mgr_list();
            if (mgr_at == 0) {
                mgr_at = frame;
                before = files_of(pcs);
                size_t n = 0;
                for (li_t* it : l->items) {
                    auto* u = static_cast<unit_t*>(it->data);
                    const bool high = u8(u->name) == "Highborn";
                    if ((high && row.high) || (!high && n < row.checked)) {
                        it->set_check(true);
                        chosen.push_back(u8(u->name));
                        n += high ? 0 : 1;
                    }
                }
                pc_mgr_name_edt()->set_text(Str(u"Dawn Watch"), true);
            } else if (frame == mgr_at + 2) {
                ok_on = !d->ok_btn->has_style(ws_disabled);
                if (row.checked == 4 && row.ok)
                    save_shown("pc_mgr_four.png");
                if (row.ok)
                    d->try_end(modal_ok, d->ok_btn);
            } else if (frame > mgr_at + 6) {
                end_modal(modal_cancel);
            }
        } else if (frame > 250) {
            end_modal(modal_cancel);
        }
    });
    ASSERT_TRUE(returned);
    EXPECT_GT(mgr_at, 0) << "the manager opened";
    EXPECT_EQ(refused, row.high ? 1 : 0) << "s_add_high_lv";
    EXPECT_EQ(before, after) << "the character files stay as they were";
    if (!row.made) {
        // One to six checked turn OK on; the level-2 character is refused only when OK is tried.
        EXPECT_EQ(ok_on, row.high || (row.checked >= 1 && row.checked <= 6));
        EXPECT_EQ(kind_after, 9) << "the main menu stays";
        EXPECT_TRUE(ids.empty()) << "no party";
        return;
    }
    EXPECT_TRUE(ok_on);
    EXPECT_EQ(mode_after, gm_adv);
    EXPECT_TRUE(world_scene) << "the world scene is current";
    EXPECT_EQ(names, chosen);
    EXPECT_EQ(ids, (std::vector<int32_t>{1001, 1002, 1003, 1004})) << "fresh ids from 1001";
    EXPECT_EQ(u8(pty_name), "Dawn Watch");
    EXPECT_DOUBLE_EQ(gold, 1000.0 - adj) << "one member above three costs one adjustment";
    EXPECT_GT(adj, 0.0);
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), 0xB006), cmds.end()) << "the party changed";
}

INSTANTIATE_TEST_SUITE_P(Rows, NewAdvRoad,
                         ::testing::Values(road_row_t{"FourChecked", 4, false, true, true},
                                           road_row_t{"NoneChecked", 0, false, true, false},
                                           road_row_t{"SevenChecked", 7, false, true, false},
                                           road_row_t{"LevelTwoRefused", 0, true, true, false},
                                           road_row_t{"Cancelled", 4, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace new_adv_road_test
