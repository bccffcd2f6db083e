#include "battle/loop/btl_flee.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/scene.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "units/save/u_game_vars.h"
#include "units/record/u_eqpts.h"
#include "units/party/u_pty.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

flee_hooks_t& flee_hooks()
{
    static flee_hooks_t h;
    return h;
}

bool flee_ask(const Str& text, const Str& caption)
{
    const auto& h = flee_hooks().confirm;
    return h ? h(text, caption) : z_cfm_box(text, caption, 0);
}

void flee_tell(const Str& text, const Str& caption)
{
    if (const auto& h = flee_hooks().msg)
        h(text, caption);
    else
        z_msg2_box(text, caption, 512, box_auto_size, box_auto_size, nullptr, nullptr);
}

void flee_notice(const Str& text, uint32_t colour)
{
    if (const auto& h = flee_hooks().notice)
        h(text, colour);
    else
        ani_notify_text(text, colour, 19, 0);
}

namespace btl_flee {

constexpr uint32_t victim_filter = 0x11A;  // hostile, not summoned, standing, within the allowance
constexpr uint32_t face_ask = 1024;        // face icon flags of the question
constexpr uint32_t face_tell = 256;        // face icon flags of the outcome
constexpr int32_t scene_local = 2;         // scene kind of the local map
constexpr int32_t rate_max = 95;           // a flight is never hopeless

// Text of a key.
Str tx(const char16_t* key) { return txt_by_key(key); }

// Face mark-up of a unit.
Str face(const unit_t& u, uint32_t flags) { return eqp_face(u, flags); }

// Hit points plus temporary hit points, in 64 bits so neither overflows.
int64_t hp_all(const unit_t& u) { return int64_t{u.hp} + u.tmp_hp; }

// Ask: the question in the confirm box.
bool ask(const Str& text)
{
    return flee_ask(text, tx(u"s_flee"));
}

// Tell: the outcome in the message box, sized to its text.
void tell(const Str& text)
{
    flee_tell(text, tx(u"s_flee"));
}

// Pursuer: a unit of an enemy side (not the player's, not neutral) that can move.
bool is_pursuer(const unit_t& u) { return u.btl.side != 0 && u.btl.side != btl_side_neutral && u.conds.can_move(); }

// Victims: the units the pursuer reaches within its movement allowance, in turn order.
std::vector<unit_t*> victims(const unit_t& p)
{
    return btl_find_units(p, victim_filter, std::max(p.drv[drv_spd], 0), INT32_MAX);
}

// Line of one member's loss: face, the loss, and the death note when it fell.
void loss_line(Str& out, const unit_t& u, int64_t loss, bool dead)
{
    out += str_fmt(u"<dy=8>%s ", face(u, face_tell));
    // The text is shared with bounced damage, whose second argument is a reduction: none here.
    out += str_fmt(tx(u"dmg_log2").c_str(), static_cast<int32_t>(std::clamp<int64_t>(loss, 0, INT32_MAX)), Str());
    if (dead)
        out += str_fmt(u"%s<c=tr>%s</c>", Str(u" "), tx(u"s_dead_"));
    out += u"\n";
}

}  // namespace btl_flee

void btl_pursuers(std::vector<unit_t*>* pursued)
{
    namespace bf = btl_flee;
    // A copy: a struck unit may leave the turn order.
    const std::vector<unit_t*> order = btl_st().units;
    if (pursued != nullptr) {
        std::unordered_set<const unit_t*> hit;
        for (const unit_t* p : order)
            if (p != nullptr && bf::is_pursuer(*p))
                for (const unit_t* v : bf::victims(*p))
                    hit.insert(v);
        // Turn order, not addresses: the texts come out the same on every run.
        pursued->clear();
        for (unit_t* u : order)
            if (u != nullptr && hit.contains(u) && std::find(pursued->begin(), pursued->end(), u) == pursued->end())
                pursued->push_back(u);
        return;
    }
    for (const unit_t* p : order) {
        if (p == nullptr || !bf::is_pursuer(*p))
            continue;
        const std::vector<unit_t*> vs = bf::victims(*p);
        if (vs.empty())
            continue;
        unit_t* v = vs.size() == 1 ? vs[0] : vs[static_cast<size_t>(rnd_below(static_cast<int64_t>(vs.size())))];
        const int32_t c = p->best_mod_x_lv();
        // rnd_tri takes an int: a figure past its range strikes with the top of it.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(int64_t{c} + 1, INT32_MAX));
        const int64_t dmg = std::max<int64_t>(int64_t{c} / 2 + rnd_tri(n), 1);
        v->add_hp(static_cast<int32_t>(-std::min<int64_t>(dmg, INT32_MAX)), false);
    }
}

void flee_battle()
{
    namespace bf = btl_flee;
    if (btl_st().map == nullptr)
        return;
    if (game_vars().no_flee != 0) {
        flee_notice(bf::tx(u"s_no_do_now"), flee_refused_col);
        return;
    }
    if (game_mode == gm_arena) {
        const Str q = str_fmt(u"<m><f=b7>%s</f>\n\n<c=tr>(%s)</c>", bf::tx(u"flee_cfm"), bf::tx(u"flee_cfm_lose"));
        if (bf::ask(q))
            btl_set_result(btl_res::lost);
        return;
    }
    std::vector<unit_t*> pursued;
    btl_pursuers(&pursued);
    Str q = str_fmt(u"<m><f=b7>%s</f>\n\n\n", bf::tx(u"flee_cfm"));
    if (!pursued.empty()) {
        q += str_fmt(u"<h3 c=ty hr=c>%s</h3><dy=24>", bf::tx(u"flee_cfm_chase"));
        for (const unit_t* u : pursued) {
            q += bf::face(*u, bf::face_ask);
            q += u" ";
        }
        q.drop_back(1);
    } else {
        q += str_fmt(u"<c=ta>(%s)</c>", bf::tx(u"flee_cfm_safe"));
    }
    if (!bf::ask(q))
        return;
    // Kept here, not on the units: a unit's own fields go into its file.
    std::vector<std::pair<unit_t*, int64_t>> before;
    for (unit_t* u : pursued)
        before.emplace_back(u, bf::hp_all(*u));
    btl_pursuers(nullptr);
    const bool alive = plyr_pty().any_alive();
    Str t = str_fmt(u"<m><f=b7>%s</f>", bf::tx(alive ? u"flee_msg_ok" : u"flee_msg_lose"));
    if (!pursued.empty()) {
        t += str_fmt(u"\n\n\n<h3 c=ty hr=c>%s</h3>", bf::tx(u"flee_msg_chase"));
        for (const auto& [u, was] : before)
            if (bf::hp_all(*u) < was)
                bf::loss_line(t, *u, was - bf::hp_all(*u), u->hp < 1);
        t.drop_back(1);
    }
    bf::tell(t);
    btl_set_result(alive ? btl_res::fled : btl_res::fled_lost);
}

int32_t flee_casualty_rate(int32_t enemy_lv)
{
    namespace bf = btl_flee;
    const int64_t a = plyr_pty().avg_ecl();
    const int64_t base = scene_kind == bf::scene_local ? 50 : 20;
    const int64_t l = enemy_lv;
    int64_t r = base;
    if (l > a)
        r += (l - a) * 20;
    else if (l < a)
        r += (a - l) * 5;
    return static_cast<int32_t>(std::clamp<int64_t>(r, 0, bf::rate_max));
}

int32_t flee_world(int32_t enemy_lv)
{
    namespace bf = btl_flee;
    std::vector<unit_t*> line = plyr_pty().members;
    std::erase(line, nullptr);
    std::stable_sort(line.begin(), line.end(),
                     [](const unit_t* a, const unit_t* b) { return bf::hp_all(*a) > bf::hp_all(*b); });
    int32_t p = flee_casualty_rate(enemy_lv);
    Str chase = str_fmt(u"<h3 c=ty hr=c>%s</h3>", bf::tx(u"flee_msg_chase"));
    bool caught_any = false;
    for (unit_t* u : line) {
        const bool caught = p >= 100 || rnd_below(100) < p;
        if (caught) {
            caught_any = true;
            const int32_t e = p / 2 + static_cast<int32_t>(rnd_below(int64_t{p} - p / 2 + 1));
            const int64_t mhp = u->drv[drv_max_hp];
            const int64_t loss = e == 0 ? 0 : e == 100 ? mhp : int64_t{e} * mhp / 100;
            u->add_hp(static_cast<int32_t>(-std::clamp<int64_t>(loss, 0, INT32_MAX)), false);
            bool dead = false;
            if (u->hp < 1) {
                if (pty_game_diff() == 1)
                    u->hp = 1;
                else
                    dead = true;
            }
            bf::loss_line(chase, *u, loss, dead);
        }
        if (p < 6)
            break;
        p -= 5;
    }
    if (caught_any)
        chase.drop_back(1);
    const bool alive = plyr_pty().any_alive();
    Str t = str_fmt(u"<m><f=b7>%s</f>\n\n\n", bf::tx(alive ? u"flee_msg_ok" : u"flee_msg_lose"));
    t += chase;
    bf::tell(t);
    return alive ? btl_res::fled : btl_res::fled_lost;
}
