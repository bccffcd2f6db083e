#include "units/record/u_unit.h"

#include <cstdint>

#include "base/live_objs.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "units/make/u_gen.h"
#include "units/stats/u_stat_q.h"

pt_t u_draw_ofs_default;
int32_t u_pc_id_ctr = 1001;
int32_t u_mon_id_ctr = 8000;

int32_t u_new_mon_id()
{
    return ++u_mon_id_ctr;
}

void u_reset_id_ctrs()
{
    u_pc_id_ctr = 1001;
    u_mon_id_ctr = 8000;
}

const Str& u_stat_txt_t::at(int32_t i) const
{
    static const Str unit_txt_empty;
    if (i < 0 || i >= n_txts)
        return unit_txt_empty;
    return *refs[static_cast<size_t>(i)];
}

Str& u_stat_txt_t::at(int32_t i)
{
    // Writes out of range land in a scratch text so callers never touch another unit's.
    static Str unit_txt_scratch;
    if (i < 0 || i >= n_txts) {
        unit_txt_scratch = Str();
        return unit_txt_scratch;
    }
    return *refs[static_cast<size_t>(i)];
}

unit_t::unit_t() : draw_ofs(u_draw_ofs_default)
{
    reset();
    live_add(this, live_unit);
}

unit_t::~unit_t()
{
    live_remove(this);
    // The level-up dialog reads the current development: it must never see a unit that is gone.
    if (u_dev_cur == this) u_dev_cur_clear();
}

unit_t::unit_t(const unit_t& o) : unit_t()
{
    // The default constructor already ran the reset step; running it again after the copy
    // would wipe the copied version, flags, abilities, derived block and statistics.
    assign(o);
}

void unit_t::assign(const unit_t& o)
{
    if (this == &o)
        return;
    init_abis = o.init_abis;
    id = o.id;
    mon = o.mon;
    sort_key = o.sort_key;
    in_reg = o.in_reg;
    ver = o.ver;
    k = o.k;
    name = o.name;
    img = o.img;
    face = o.face;
    clss = o.clss;
    clss_rec = o.clss_rec;
    aln = o.aln;
    skl_pts = o.skl_pts;
    skls = o.skls;
    prep_spls = o.prep_spls;
    last_prep_spls = o.last_prep_spls;
    free_spls = o.free_spls;
    fami = o.fami;
    fav_wpn = o.fav_wpn;
    anm_cmp = o.anm_cmp;
    bns_spls_cls = o.bns_spls_cls;
    drg_anc = o.drg_anc;
    elm_tp = o.elm_tp;
    fav_enms = o.fav_enms;
    fav_enms_n = o.fav_enms_n;
    adv_cores = o.adv_cores;
    langs = o.langs;
    hrs = o.hrs;
    flags = o.flags;
    kind = o.kind;
    rank = o.rank;
    bld = o.bld;
    race = o.race;
    cls = o.cls;
    lv = o.lv;
    abis = o.abis;
    abis4 = o.abis4;
    drv = o.drv;
    hp = o.hp;
    xp = o.xp;
    // Member by member: the bit fields take only their own bits.
    btl = o.btl;
    txt = o.txt;
    btl_stats = o.btl_stats;
    pwrs = o.pwrs;
    eqpts = o.eqpts;
    conds = o.conds;
    act_bar = o.act_bar;
    tmp_hp = o.tmp_hp;
    pos = o.pos;
}

void unit_t::reset()
{
    ver = cur_ver;
    flags = 0x800;
    init_abis.fill(0);
    drv.fill(0);
    for (auto& block : btl_stats)
        block.fill(0);
    eqpts.owner = this;
    pwrs.owner = this;
    conds.owner = this;
    act_bar.owner = this;
}

void unit_t::assign_pc_id()
{
    if (id <= 1000)
        id = u_take_pc_id();
}

int32_t u_take_pc_id()
{
    // A counter read from a save may be 1000 or less (ids that count as unnumbered again) or sit at
    // the top of the range: keep ids at 1001 and above, and never wrap.
    if (u_pc_id_ctr <= 1000) u_pc_id_ctr = 1001;
    const int32_t id = u_pc_id_ctr;
    if (u_pc_id_ctr < INT32_MAX) ++u_pc_id_ctr;
    return id;
}

int32_t unit_t::size() const
{
    if (drv[drv_sz] != 0)
        return drv[drv_sz];
    if (mon >= 1) {
        const int32_t mon_sz = mon_by_id(mon).sz;
        if (mon_sz >= 1)
            return mon_sz;
    }
    return race_by_id(race).sz;
}

int32_t unit_t::abi_mod(int32_t i) const
{
    if (i < 0 || i > 5)
        i = 0;
    return drv[static_cast<size_t>(drv_abi_mod + i)];
}

int32_t unit_t::def(int32_t i) const
{
    if (i < 0)
        return i == INT32_MIN ? INT32_MAX : -i;
    // Indices past the ten defences would read unrelated figures or run off the block.
    if (i > 9)
        return 0;
    return drv[static_cast<size_t>(drv_def + i)];
}

bool unit_t::spend_act(int32_t kind_, bool once)
{
    int32_t& lvl = btl.act_lv;
    switch (kind_) {
    case 2:  // move
        if (lvl == 4)
            lvl = 3;
        else if (lvl == 3 || lvl == 2)
            lvl = 1;
        else
            return false;
        break;
    case 3:  // standard
        if (lvl == 4)
            lvl = 2;
        else if (lvl == 3)
            lvl = 1;
        else
            return false;
        break;
    case 4:  // full turn
        if (lvl != 4)
            return false;
        lvl = 1;
        break;
    default:
        break;
    }
    if (once) {
        if (btl.turn_flags & 1)
            return false;
        btl.turn_flags |= 1;
    }
    return true;
}

unit_t* unit_live(unit_t* u)
{
    return u != nullptr && live_find(reinterpret_cast<uintptr_t>(u), live_unit) != nullptr ? u : nullptr;
}

const unit_t* unit_live(const unit_t* u)
{
    return unit_live(const_cast<unit_t*>(u));
}
