// The entries of the bag windows' menus.
#include "items/bag_menu.h"

#include "base/lua_sc.h"
#include "items/bag_sort.h"

namespace bag_menu {

// Keys of the sort menu's text records, index 0 to 13.
const char* const sort_keys[14] = {"sort_itm_0",     "sort_itm_type",  "sort_itm_bns",  "sort_itm_rare",
                                   "sort_itm_cost",  "sort_itm_wt",    "sort_itm_sep_1", "sort_itm_des",
                                   "sort_itm_btm",   "sort_itm_sum",   "sort_itm_all",  "sort_itm_sep_2",
                                   "sort_itm_merge_on_sort", "sort_itm_merge_on_get"};

// Separator entry.
bm_ent_t sep() { return {}; }

// Move entry.
bm_ent_t mv(Str text, int32_t flags, int32_t cat) { return {bm_cmd_t::move, std::move(text), false, false, false, flags, cat}; }

// Check entry of a switch.
bm_ent_t chk(bm_cmd_t c, const char16_t* key, bool on) { return {c, get_text(key).n, true, on, false, 0, 0}; }

}  // namespace bag_menu

Str bag_cat_text(int32_t cat);

namespace bag_menu {

// A verb followed by a category's name.
Str cat_text(const char16_t* verb, int32_t c)
{
    Str s = get_text(verb).n;
    s += u" ";
    s += bag_cat_text(c);
    return s;
}

}  // namespace bag_menu

std::vector<int32_t> bag_cats(bool adventure)
{
    // The order here is the order of the menu lines. The numbers are those itm_kind_match tests:
    // 112 is group 110 without enhancement, 114 is group 110 or 111 with it.
    std::vector<int32_t> v{112, 114, 18};
    if (adventure) v.push_back(140);
    return v;
}

Str bag_cat_text(int32_t cat)
{
    switch (cat) {
    case 112: return get_text(u"s_it_norm_eqpt").n;
    case 114: return get_text(u"s_it_magic_eqpt").n;
    case 18: return get_text(u"s_it_potion").n;
    case 140: return get_text(u"s_it_mat").n;
    default: return Str();
    }
}

Str bag_verb_text(const char16_t* verb, const char16_t* what)
{
    Str s = get_text(verb).n;
    s += u" ";
    s += get_text(what).n;
    return s;
}

const std::vector<text2_t>& sort_itm_texts()
{
    static std::vector<text2_t> recs;
    static uint32_t gen = 0;
    static bool named = false;
    // The list is filled once and never resized afterwards, so the pointers taken below and the
    // returned reference stay valid; later calls change only the names.
    if (recs.empty())
        for (const char* k : bag_menu::sort_keys) recs.emplace_back(k);
    // Named again only when another script state (a new language) has replaced the one read.
    if (script_context().L && (!named || gen != script_state_gen)) {
        // Names go back to their keys before the table is read, so no text of the previous script
        // state is carried over.
        for (text2_t& r : recs) r.n = r.k;
        std::vector<text2_t*> ptrs;
        for (text2_t& r : recs) ptrs.push_back(&r);
        lua_read_text_table(u"sort_itms", ptrs, false);
        named = true;
        gen = script_state_gen;
    } else if (!named) {
        // Without a script state the keys serve as names. The named flag stays false, so a later
        // call that finds a state still reads the table.
        for (text2_t& r : recs) r.n = r.k;
    }
    return recs;
}

std::vector<bm_ent_t> sort_menu_ents(int32_t cfg, bool rare_bg)
{
    const std::vector<text2_t>& t = sort_itm_texts();
    std::vector<bm_ent_t> v;
    // The counter is both the index of the caption and the number of the configuration bit. 1 to 5
    // are the sort keys, of which one is active; 7 to 10, 12 and 13 are independent switches.
    // Record 0 gets no line.
    for (int32_t i = 1; i <= 13; ++i) {
        if (i == 6 || i == 11) {
            v.push_back(bag_menu::sep());
            continue;
        }
        const bool on = (cfg & sort_bit(i)) != 0;
        // The current sort key cannot be chosen again.
        v.push_back({bm_cmd_t::sort_bit, t[size_t(i)].n, true, on, on && i <= 5, i, 0});
    }
    v.push_back(bag_menu::sep());
    v.push_back(bag_menu::chk(bm_cmd_t::rare_bg, u"s_itm_rare_bg", rare_bg));
    return v;
}

bool sort_menu_pick(const bm_ent_t& e, int32_t& cfg, int32_t& rare_bg)
{
    // Any non-zero value becomes 0. The switch does not affect the order, so no sort is requested.
    if (e.cmd == bm_cmd_t::rare_bg) {
        rare_bg = rare_bg ? 0 : 1;
        return false;
    }
    if (e.cmd != bm_cmd_t::sort_bit || e.arg < 1 || e.arg > 13 || e.arg == 6 || e.arg == 11) return false;
    // Sort keys exclude one another, so the whole key mask is cleared before the new bit is set:
    // picking 4 while 1 is active leaves only 4. The other bits flip, so picking 8 twice restores
    // cfg.
    if (e.arg <= 5)
        cfg = (cfg & ~sort_key_mask) | sort_bit(e.arg);
    else
        cfg ^= sort_bit(e.arg);
    // The two merge switches only store a setting; every other accepted pick asks the caller to
    // sort at once.
    return e.arg != sb_merge_sort && e.arg != sb_merge_get;
}

std::vector<bm_ent_t> transfer_menu_ents(bool withdraw, bool adventure, bool tp_op_page)
{
    using namespace bag_menu;
    // The direction changes only the captions: every move entry below carries mv_from_me, as items
    // leave the store of the window that shows the menu.
    const char16_t* verb = withdraw ? u"s_withdraw" : u"s_deposit";
    std::vector<bm_ent_t> v;
    v.push_back({bm_cmd_t::sort, get_text(u"auto_sort").n});
    v.push_back(sep());
    v.push_back(mv(bag_verb_text(verb, u"s_whole_row"), mv_from_me | mv_row, 0));
    v.push_back(mv(bag_verb_text(verb, u"s_whole_bag"), mv_from_me, 0));
    v.push_back(mv(bag_verb_text(verb, u"s_all"), mv_from_me | mv_whole, 0));
    v.push_back(sep());
    for (int32_t c : bag_cats(adventure)) {
        Str s = cat_text(verb, c);
        // With tp_op_page on, a category entry drops mv_whole and so has the same flags as the
        // whole-bag entry. The three entries above ignore that switch.
        v.push_back(mv(std::move(s), tp_op_page ? mv_from_me : mv_from_me | mv_whole, c));
    }
    return v;
}

std::vector<bm_ent_t> more_menu_ents(int32_t opened, int32_t pages, bool partner, bm_bank_sw_t sw, bool adventure)
{
    using namespace bag_menu;
    std::vector<bm_ent_t> v;
    // With 3 of 5 pages opened the purchase is offered; with 5 of 5 both the entry and its
    // separator are left out.
    if (opened < pages) {
        v.push_back({bm_cmd_t::buy, get_text(u"s_buy_storage").n});
        v.push_back(sep());
    }
    // The switches and moves below concern a second container, so without a partner the menu ends
    // here, possibly empty.
    if (!partner) return v;
    v.push_back(chk(bm_cmd_t::sw_no_ammo, u"s_mov_no_ammo", sw.no_ammo));
    v.push_back(chk(bm_cmd_t::sw_to_post, u"s_mov_to_post", sw.to_post));
    v.push_back(chk(bm_cmd_t::sw_tp_op, u"s_tp_op_page", sw.tp_op));
    v.push_back(sep());
    // The bank window's partner is the source of a deposit.
    for (int32_t c : bag_cats(adventure))
        v.push_back(mv(cat_text(u"s_deposit", c), sw.tp_op ? 0 : mv_whole, c));
    v.push_back(sep());
    // The same categories as the deposits, told apart by mv_from_me, which makes the bank the
    // source.
    for (int32_t c : bag_cats(adventure))
        v.push_back(mv(cat_text(u"s_withdraw", c), sw.tp_op ? mv_from_me : mv_from_me | mv_whole, c));
    v.push_back(sep());
    v.push_back(mv(get_text(u"s_all").n, mv_whole, 0));
    v.push_back(mv(bag_verb_text(u"s_withdraw", u"s_all"), mv_from_me | mv_whole, 0));
    return v;
}
