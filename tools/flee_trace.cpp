// Prints a flight from a fixed seed: a party of three on a 12 x 6 field with two enemies that can
// reach two of them, the question of the battle flight, the parting blows and the outcome; then
// the world-map flight of a party of four from a stronger party, with each member's hit points.
// Faces print as the member's name in brackets (the portraits are not drawn here).
//
//   build/flee_trace [program folder (default: build/game)] [seed (default: 4242)]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "battle/loop/btl_flee.h"
#include "battle/loop/btl_state.h"
#include "tools/trace_battle.h"
#include "tools/trace_texts.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace flee_trace {

std::string u8(const Str& s) { return utf8_from_wcs(s.view()); }

// Prints a box's caption and text, the mark-up left in, each line indented.
void print_box(const char* kind, const Str& text, const Str& caption)
{
    std::printf("%s \"%s\":\n", kind, u8(caption).c_str());
    std::string t = u8(text);
    std::string line;
    for (char c : t) {
        if (c == '\n') {
            std::printf("  | %s\n", line.c_str());
            line.clear();
        } else {
            line += c;
        }
    }
    std::printf("  | %s\n", line.c_str());
}

// Prints the hit points of the units.
void print_hp(const std::vector<unit_t*>& us)
{
    for (const unit_t* u : us)
        std::printf("  %-6s %3d / %3d hit points\n", u8(u->name).c_str(), u->hp, u->drv[drv_max_hp]);
}

// A unit with a name, side, cell, hit points and the figures the flight reads.
unit_t& mk(std::vector<std::unique_ptr<unit_t>>& own, const char16_t* name, int32_t side, pt_t pos, int32_t hp,
           int32_t lv, int32_t mod, int32_t spd)
{
    own.push_back(std::make_unique<unit_t>());
    unit_t& u = *own.back();
    u.name = Str(name);
    u.btl.side = side;
    u.pos = pos;
    u.hp = hp;
    u.drv[drv_max_hp] = hp;
    u.lv = lv;
    u.drv[drv_spd] = spd;
    for (size_t i = 0; i < 6; ++i)
        u.drv[drv_abi_mod + i] = mod;
    return u;
}

}  // namespace flee_trace

int main(int argc, char** argv)
{
    using namespace flee_trace;
    const trace_texts_t texts(std::filesystem::absolute(argc > 1 ? argv[1] : "build/game"));
    if (!texts.ok())
        return 1;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 4242;
    trace_battle_bind();
    flee_hooks().confirm = [](const Str& text, const Str& caption) {
        print_box("question", text, caption);
        std::printf("  -> confirmed\n");
        return true;
    };
    flee_hooks().msg = [](const Str& text, const Str& caption) { print_box("message", text, caption); };
    flee_hooks().notice = [](const Str& text, uint32_t) { std::printf("notice: %s\n", u8(text).c_str()); };
    eqp_hooks().mk_u_face_fl = [](const unit_t& u, uint32_t) { return str_fmt(u"[%s]", u.name); };
    game_mode = gm_adv;
    rnd_seed(seed);

    std::printf("seed %d\n\nBattle flight: A B C of the party, two wolves, an archer too far off\n", seed);
    std::vector<std::unique_ptr<unit_t>> own;
    trace_field_t map(12, 6);
    btl_st_reset();
    btl_st().map = &map;
    unit_t& a = mk(own, u"Aldo", 0, {1, 1}, 14, 3, 2, 6);
    unit_t& b = mk(own, u"Bree", 0, {2, 3}, 9, 3, 1, 6);
    unit_t& c = mk(own, u"Cato", 0, {0, 5}, 11, 3, 1, 6);
    unit_t& w1 = mk(own, u"Wolf", 1, {5, 2}, 13, 2, 2, 4);
    unit_t& w2 = mk(own, u"Wolf2", 1, {4, 4}, 13, 2, 2, 3);
    unit_t& ar = mk(own, u"Archer", 1, {11, 0}, 10, 2, 3, 2);
    for (unit_t* u : {&w1, &a, &b, &w2, &c, &ar}) {
        btl_st().units.push_back(u);
        btl_st().init_order.push_back(u);
    }
    plyr_pty().refs_only = 1;
    plyr_pty().members = {&a, &b, &c};
    std::vector<unit_t*> pursued;
    btl_pursuers(&pursued);
    std::printf("pursued:");
    for (const unit_t* u : pursued)
        std::printf(" %s", u8(u->name).c_str());
    std::printf("\n");
    flee_battle();
    print_hp(plyr_pty().members);
    std::printf("battle result %d\n", btl_st().result);
    btl_st_reset();

    std::printf("\nWorld flight: a party of four at level 3 from a party of level 5\n");
    unit_t& d = mk(own, u"Dara", 0, {0, 0}, 24, 3, 1, 6);
    plyr_pty().members = {&a, &b, &c, &d};
    for (unit_t* u : plyr_pty().members)
        u->hp = u->drv[drv_max_hp];
    std::printf("casualty rate %d%%\n", flee_casualty_rate(5));
    const int32_t res = flee_world(5);
    print_hp(plyr_pty().members);
    std::printf("result %d\n", res);
    plyr_pty().members.clear();
    plyr_pty().refs_only = 0;
    return 0;
}
