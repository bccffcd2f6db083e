/*
 * Reads the adventure event records and their defaults from Lua globals, and supplies the random
 * texts, mark-up strings and small draws that the event run builds on. load_adv_evts has to come
 * first: it rebuilds the shared table, from which the run takes records by id and picks from the
 * sorted id list. The text functions draw anew on each call, so a caller that shows a text twice
 * must keep the result. adv_evts_daily moves on the day state that adv_evt_pick reads.
 */
#include "story/adv_evt.h"

#include <algorithm>
#include <climits>

#include <lua.hpp>

#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/txt.h"
#include "items/itm.h"
#include "rules/langs.h"
#include "rules/race.h"
#include "rules/rec_walk.h"
#include "units/make/u_random_pcs.h"
#include "world/adv_state.h"

namespace adv_evt_ld {

// Global number: -1 when the global is there but no number; untouched when absent.
void global_int(sc_t& sc, const char* name, int32_t& v)
{
    if (!sc.has_global(name))
        return;
    sc.push_global(name);
    int x = -1;
    sc.pop_int(x);
    v = x;
}

// Choice texts: every number key of the event's table whose value is a string.
void choice_texts(sc_t& sc, std::map<int32_t, Str>& out)
{
    sc.walk([&] {
        // The exact types are compared because lua_isnumber and lua_isstring also accept values
        // that merely convert. Named fields such as "n" or "fee" have string keys and are passed
        // over.
        if (lua_type(sc.L, -2) == LUA_TNUMBER && lua_type(sc.L, -1) == LUA_TSTRING) {
            const double k = lua_tonumber(sc.L, -2);
            // The range is tested first, since casting a double outside int32 is undefined. The
            // round trip then drops fractions: 2.5 is cut to 2 and no longer equals the key, while
            // -20 stays.
            if (k >= INT32_MIN && k <= INT32_MAX && k == static_cast<double>(static_cast<int32_t>(k))) {
                Str s;
                sc.to_str(s, -1);
                out[static_cast<int32_t>(k)] = s;
            }
        }
        return true;
    });
}

// Replaces every occurrence of a mark, each by its own draw.
void fill_each(Str& s, const char16_t* mark, const std::function<Str()>& draw)
{
    const std::u16string_view m(mark);
    for (size_t from = 0;;) {
        const size_t at = s.view().find(m, from);
        if (at == std::u16string_view::npos)
            return;
        const Str v = draw();
        // The end index is inclusive: "[rd_npc]" has 8 characters, so found at 5 it covers 5 to
        // 12.
        s.replace_range(static_cast<int32_t>(at), static_cast<int32_t>(at + m.size()) - 1, v.c_str());
        // The search goes on behind the inserted text, so a drawn value that holds the mark itself
        // cannot keep the loop running.
        from = at + static_cast<size_t>(v.len());
    }
}

// A random member of a list; an empty list draws nothing and gives 0.
int32_t pick_of(const std::vector<int32_t>& v)
{
    return v.empty() ? 0 : v[static_cast<size_t>(crt_rand()) % v.size()];
}

}  // namespace adv_evt_ld

adv_evts_db_t& adv_evts_db()
{
    static adv_evts_db_t db;
    return db;
}

const adv_evt_t& adv_evt_by_id(int32_t id)
{
    // An unknown id gives the class's own defaults, not those read from the globals.
    static const adv_evt_t none;
    const auto& m = adv_evts_db().evts;
    const auto it = m.find(id);
    return it == m.end() ? none : it->second;
}

void load_adv_evts()
{
    adv_evts_db_t& db = adv_evts_db();
    // Emptied before the script check, so that without a Lua state no records of an earlier load
    // remain.
    db = adv_evts_db_t{};
    sc_t& sc = script_context();
    if (!sc.L)
        return;
    adv_evt_cfg_t& c = db.cfg;
    const struct {
        const char* name;
        int32_t& v;
    } globals[] = {{"_ae_time", c.time},     {"_ae_g", c.g},         {"_ae_xp", c.xp},       {"_ae_itm", c.itm},
                   {"_ae_itm0", c.itm0},     {"_ae_itm1", c.itm1},   {"_ae_cs_dc1", c.cs_dc1},
                   {"_ae_cs_dc2", c.cs_dc2}, {"_ae_pct_x", c.pct_x}, {"_ae_gap_1", c.gap_1}, {"_ae_gap", c.gap}};
    for (const auto& g : globals)
        adv_evt_ld::global_int(sc, g.name, g.v);
    {
        std::vector<int> got;
        // The script context is shared, so the reader flags are changed for this one read only and
        // then put back.
        const uint32_t old = sc.reader_flags;
        sc.reader_flags = 0;
        if (lua_get_int_vec("_ae_spls", got, 1))
            c.spls.assign(got.begin(), got.end());
        sc.reader_flags = old;
    }
    const int top = lua_gettop(sc.L);
    // Events are kept by id: a huge id costs one record, a negative one is reported and skipped.
    lua_recs_walk("_adv_evts_db", 0, INT32_MAX, [&](int32_t id) {
        adv_evt_t& e = db.evts[id];
        // The defaults go in before the fields are read, so a record without "g" keeps the value
        // of "_ae_g". Fee, lost and flags have no global and start from 0.
        e.time = c.time, e.g = c.g, e.xp = c.xp, e.itm = c.itm, e.itm0 = c.itm0, e.itm1 = c.itm1;
        if (!sc.get_str_field("n", e.n))
            e.n = Str(text_missing);
        if (!sc.get_str_field("d", e.d))
            e.d = Str(text_missing);
        sc.get_str_field("d0", e.d0);
        sc.get_str_field("d1", e.d1);
        sc.opt_int_field("time", e.time);
        sc.opt_int_field("fee", e.fee);
        sc.opt_int_field("lost", e.lost);
        sc.opt_int_field("g", e.g);
        sc.opt_int_field("xp", e.xp);
        sc.opt_int_field("itm", e.itm);
        sc.opt_int_field("itm0", e.itm0);
        sc.opt_int_field("itm1", e.itm1);
        sc.opt_int_field("flags", e.flags);
        sc.int_list_field("acts", e.acts);
        sc.int_list_field("mons", e.mons);
        adv_evt_ld::choice_texts(sc, e.texts);
        db.ids.push_back(id);
    });
    lua_settop(sc.L, top);
    // adv_evt_pick shuffles this list with a stored seed; only a fixed starting order makes that
    // shuffle repeatable.
    std::sort(db.ids.begin(), db.ids.end());
}

void adv_evts_daily()
{
    // The count is negative after an event: from -3 it takes four days to reach 1, the first value
    // at which adv_evt_pick draws.
    if (ae_days < INT32_MAX)
        ++ae_days;
    ae_chkd = 0;
}

Str adv_evt_text(const Str& text)
{
    // Alternatives are settled first, so only marks in the wording that was kept are filled and
    // cost a draw.
    Str s = str_expand_alts(text.c_str());
    adv_evt_ld::fill_each(s, u"[rd_npc]", [] { return rand_name(2); });
    adv_evt_ld::fill_each(s, u"[rd_rare_lan]", [] {
        return lans_rare.empty() ? Str() : lang_by_id(adv_evt_ld::pick_of(lans_rare)).n;
    });
    adv_evt_ld::fill_each(s, u"[rd_chest_trap]", [] {
        std::vector<int> ids;
        lua_get_int_vec("_itms_chest_traps", ids, 1);
        if (ids.empty())
            return Str();
        return item_template(ids[static_cast<size_t>(crt_rand()) % ids.size()]).n;
    });
    return s;
}

Str mk_sub_hdr(const Str& text) { return str_fmt(u"<f=b+ c=y>%s</f>", text); }

Str mk_ty_label_b(const Str& label, const Str& value)
{
    return str_fmt(u"<c=ty>%s%s</c><b>%s</b>", label, pm_col, value);
}

Str mk_ico24_tip(const Str& icon, const Str& tip) { return str_fmt(u"<ico24=ico/%s t=\"%s\">", icon, tip); }

Str mk_paren_c(const Str& text, uint32_t colour) { return str_fmt(u" <c=#%08x>(%s)</c>", colour, text); }

Str mk_hr_hdr(const Str& text)
{
    return str_fmt(u"\n\n%s <img=ui/hr_l w=256 la=c flip=h>\n", mk_sub_hdr(text));
}

Str mk_cls_ico_sz(int32_t cls, int32_t size)
{
    return str_fmt(u"<ico%d=clss/cls_%d t=#cls_%d_nb tk=cls_%d tw=-800>", size, cls, cls, cls);
}

Str mk_race_ico(int32_t race, int32_t size)
{
    return str_fmt(u"<ico%d=ico/u_sz_%d t=#race_%d_nb tk=race_%d tw=-800>", size, race_by_id(race).sz, race, race);
}

Str dice_range_text(int32_t count, int32_t sides)
{
    // One side leaves nothing to roll, so a single number is shown; 2 dice of 4 give "2-8".
    if (sides == 1)
        return str_fmt(u"%d", count);
    return str_fmt(u"%d-%d", count, static_cast<int64_t>(count) * sides);
}

int32_t rand_spread(int32_t value, int32_t spread)
{
    // Worked in 64 bits: a large reward with its spread must not wrap.
    const int64_t s = std::max<int64_t>(spread, 0);
    // With value 100 and spread 10 the draw is 0 to 20, and taking 10 off gives 90 to 110.
    const int64_t v = int64_t{value} + rnd_below(2 * s + 1) - s;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t pct_count(int32_t pct)
{
    // A negative percentage from bad data gives nothing rather than a negative count.
    return pct <= 0 ? 0 : rnd_hundredths(pct);
}
