#include "startup_placeholders.h"

#include <memory>

#include "app/scene.h"

namespace placeholder {

namespace {

// Main menu scene stand-in: an empty scene of the main menu's kind.
class main_menu_scene_t final : public scene_t {
public:
    bool enter() override
    {
        kind = 9;
        built = 1;
        return true;
    }
};

main_menu_scene_t* main_menu = nullptr;  // made on the first show, owned by the scene registry

}  // namespace

void load_wld_sites_text() {}
void load_rule_tables() {}
void init_xp_tables() {}
void load_house_rules() {}
void load_alns_langs() {}
void load_u_tps() {}
void load_u_sub_tps_text() {}
void load_skls() {}
void load_itms() {}
void build_base_recipes() {}
void load_race_eds() {}
void load_races() {}
void load_nwpns_drg_ancs() {}
void load_elm_tps() {}
void load_clss() {}
void load_u_blds() {}
void load_faces() {}
void mons_init() {}
void bank_defaults() {}
void load_act_grps() {}
void set_tip_provider() {}
void load_arn_tables() {}
void load_site_types() {}
void load_misc_encs() {}
void load_loc_map_tpls() {}
void load_wld_terrains() {}
void load_portraits() {}
void load_fol_consts() {}
void load_business_types() {}
void load_adv_evts() {}
void load_qsts() {}
void load_guild_features() {}
void complete_pwrs() {}
void add_hlp_link_handler() {}

void end_game_cleanup() {}
void npc_reg_clear() {}

void show_main_menu()
{
    game_mode = 0;
    adv2_mode = 0;
    if (!main_menu) {
        auto s = std::make_unique<main_menu_scene_t>();
        main_menu = s.get();
        activate_scene(std::move(s));
    } else {
        activate_scene(main_menu);
    }
}

void show_arena() { game_mode = 1; }
void start_adventure(int, int, int) { game_mode = 2; }

}  // namespace placeholder
