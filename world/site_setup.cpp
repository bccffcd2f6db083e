/*
 * Sets up world sites and renews them as time passes: starting town values, generated names,
 * monthly drift and resets, dungeon levels, and a town's stock, jobs and hirelings. sites_daily
 * starts the monthly update when game_day is a multiple of month_len, then refreshes the site the
 * party is in. A town's stock is drawn from a seed made for the site and month, so it can be
 * dropped on leaving and rebuilt on entering. Purchases are kept as index and count pairs against
 * that stock and taken off again after each rebuild. The random generator is shared state, so the
 * order of draws matters throughout.
 */
#include "world/site_setup.h"

#include <algorithm>

#include "app/game_mode.h"
#include "app/ani.h"
#include "app/scene.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "items/bank.h"
#include "items/stock.h"
#include "maps/loc_tpl.h"
#include "rules/fixed_ids.h"
#include "units/make/u_recruits.h"
#include "units/party/u_pty.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/goods_prices.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

std::vector<int32_t> kept_offer_sites;

namespace site_setup {

// The most gold a town's wealth counts.
constexpr int64_t gold_cap = 1000000000;

// Name parts: source lists and shuffled working copies with their counters.
constexpr const char16_t* part_keys[8] = {u"town_prefs",  u"town_suffs", u"dgn_adjs",     u"cave_nouns",
                                          u"ruins_nouns", u"temple_nouns", u"tomb_nouns", u"tower_nouns"};
std::vector<Str> parts_src[8];
std::vector<Str> parts[8];
size_t part_ctr[8] = {};

// A draw below n (0 for n below 2), by the plain "random mod n" of the rules.
int32_t draw_mod(int32_t n)
{
    // With n of 1 the result can only be 0, but a number is still drawn, so the sequence moves on
    // as for larger ranges. With n of 0 or less nothing is drawn.
    return n > 1 ? rnd() % n : (n == 1 ? (rnd(), 0) : 0);
}

// Next of a wrapping list: the counter's item, the counter moved on, back to 0 past the end.
Str next_wrap(int k)
{
    std::vector<Str>& l = parts[k];
    if (l.empty())
        return Str();
    if (part_ctr[k] >= l.size())
        part_ctr[k] = 0;
    return l[part_ctr[k]++];
}

// A noun: index 0 once the counter has passed the last index (the counter then 1), else its value.
Str next_noun(int k)
{
    std::vector<Str>& l = parts[k];
    if (l.empty())
        return Str();
    // With three nouns the counter runs 0, 1, 2; at 3 item 0 goes out and the counter becomes 1,
    // so the next call gives item 1.
    if (part_ctr[k] >= l.size()) {
        part_ctr[k] = 1;
        return l[0];
    }
    return l[part_ctr[k]++];
}

bool in_qst_lvs(int32_t id)
{
    // qst_site_lvs is a flat list of site id and level pairs, so ids stand at even indexes and a
    // last id without a level is not looked at.
    for (size_t i = 0; i + 1 < qst_site_lvs.size(); i += 2)
        if (qst_site_lvs[i] == id)
            return true;
    return false;
}

bool kept_offers(int32_t id)
{
    return std::find(kept_offer_sites.begin(), kept_offer_sites.end(), id) != kept_offer_sites.end();
}

void make_jobs(wsite_t& s)
{
    // With no hook set the town simply keeps the jobs it has.
    if (auto& f = site_hooks().jobs_make)
        f(s);
}

// The service text of a flag: its icon and name.
Str service_text(uint32_t flag)
{
    const char16_t* ico = flag == sf_adv_guild ? u"town_g_adv" : flag == sf_cft_guild ? u"town_g_cft" : u"town_bnk";
    const char16_t* key = flag == sf_adv_guild ? u"s_adv_guild" : flag == sf_cft_guild ? u"s_cft_guild" : u"s_bank";
    return str_fmt(u"<ico=ico/%s> %s", ico, get_text(key).n);
}

}  // namespace site_setup

void site_market_stock(wsite_t& s, std::vector<itm2_t>& out)
{
    const auto& seam = site_hooks().market_stock;
    if (seam)
        seam(s, out);
    else
        market_stock(out, s);
}

void site_local_specs(wsite_t& s)
{
    const auto& seam = site_hooks().local_specialties;
    if (seam)
        seam(s);
    else
        local_specialties(s);
}

int32_t town_size_weighted(int32_t lo, int32_t hi)
{
    std::vector<int32_t> sizes;
    std::vector<int> weights;
    // The range is cut to sizes 1 to 8. If nothing is left, the nearest valid size is returned
    // without a draw: 9 to 12 gives 8.
    for (int32_t z = std::max(lo, 1); z <= std::min(hi, 8); ++z) {
        sizes.push_back(z);
        weights.push_back(town_sizes_table(z).weight);
    }
    if (sizes.empty())
        return std::clamp(lo, 1, 8);
    return rnd_pick_by_weights(sizes, weights);
}

int32_t town_gold(int32_t size, int32_t pop, int32_t prs)
{
    // In 64 bits: a metropolis's capped wealth times its prosperity passes int32.
    const double w0 = double(town_sizes_table(size).wealth) * double(pop) / 100.0;
    // The clamp to 1e18 comes before the cast because converting a double beyond the int64 range
    // is undefined. The cap then limits wealth from above only.
    const int64_t w = std::min<int64_t>(int64_t(std::clamp(w0, -1e18, 1e18)), site_setup::gold_cap);
    // Prosperity 50 gives the wealth itself, 100 doubles it and 0 leaves no gold: wealth 5000 at
    // 30 is 5000 * 30 * 2 / 100 = 3000. The largest capped result at prosperity 100 is 2000000000,
    // which still fits int32.
    return int32_t(std::clamp<int64_t>(w * prs * 2 / 100, INT32_MIN, INT32_MAX));
}

void town_init_values(wsite_t& s)
{
    const wsite_type_t& t = site_types_table(s.type);
    s.town_size = town_size_weighted(t.size_min, t.size_max);
    // The fixed world overrides the size only after the weighted draw, so that draw is spent
    // either way. The id checks come first, so a fort with one of those ids keeps the id's size.
    if (world_kind == wk_fixed) {
        if (s.id == fid::site_size4_village)
            s.town_size = 4;
        else if (s.id == fid::site_size6_city)
            s.town_size = 6;
        else if (s.type == st_frt)
            s.town_size = 5;
    }
    const town_sz_t& z = town_sz_by_id(s.town_size);
    // The + 1 makes pop_max itself a possible result.
    s.pop = z.pop_min + site_setup::draw_mod(z.pop_max - z.pop_min + 1);
    const int32_t v = s.town_size * 10;
    // Size 5 gives v = 50, so prosperity is 25 plus rnd_tri(26). Gold has to come last because it
    // reads the size, population and prosperity set above.
    s.prs = v / 2 + rnd_tri(v - v / 2 + 1);
    s.gold = town_gold(s.town_size, s.pop, s.prs);
}


int32_t pct_change(int32_t v, int32_t p)
{
    if (p == 100 || v == 0)
        return v;
    // The division drops fractions, so small values may not grow at all: 50 at 101 percent is 5050
    // / 100 = 50, while 50 at 99 percent is 49. The product is taken in 64 bits so that it cannot
    // overflow before the clamp.
    const int64_t r = p > 100 && p % 100 == 0 ? int64_t(v) * (p / 100) : int64_t(v) * p / 100;
    return int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}


void guard_res_sites()
{
    site_list_t c = sites_res();
    vec_shuffle(c);
    // The count rounds down: of 10 sites 7 are occupied, of a single site none. The shuffle and
    // cut work on a local list, so the registry's order is not touched.
    c.resize(c.size() * 75 / 100);
    for (wsite_t* s : c)
        s->flags |= sf_occupied;
}

void sites_new_world_setup()
{
    for (wsite_t* s : sites_twn_frt())
        town_init_values(*s);
    place_guilds();
    guard_res_sites();
}

// Only the source lists change here. Names use the working copies, so new parts have no effect
// until name_gen_reset runs.
void load_name_parts()
{
    for (int k = 0; k < 8; ++k) {
        site_setup::parts_src[k].clear();
        // Empty pieces are skipped, so a trailing or doubled semicolon cannot put an empty part
        // into a name.
        for (const Str& p : str_split(get_text(site_setup::part_keys[k]).n.c_str(), u';'))
            if (!p.empty())
                site_setup::parts_src[k].push_back(p);
    }
}

void name_parts_set(int32_t k, const std::vector<Str>& items)
{
    if (k >= 0 && k < 8)
        site_setup::parts_src[k] = items;
}

void name_gen_reset()
{
    for (int k = 0; k < 8; ++k) {
        site_setup::parts[k] = site_setup::parts_src[k];
        vec_shuffle(site_setup::parts[k]);
        site_setup::part_ctr[k] = 0;
    }
}

Str site_gen_name(int32_t type)
{
    if (is_town_type(type)) {
        // Prefix and suffix counters move together, each wrapping at its own length. With 4
        // prefixes and 6 suffixes the same pairing of positions returns after 12 towns.
        Str p = site_setup::next_wrap(0);
        p += site_setup::next_wrap(1);
        return p;
    }
    if (type < 40 || type > 44)
        return Str();
    const Str pat = site_setup::next_wrap(2);
    // Types 40 to 44 map to lists 3 to 7, so type 42 takes list 5. The pattern counter is shared
    // by all five types, while each noun list has its own.
    const Str noun = site_setup::next_noun(3 + (type - 40));
    if (pat.empty() || noun.empty())
        return Str();
    // The pattern is data, not a format: the noun goes in for its first "%s" as plain text.
    const size_t at = pat.view().find(u"%s");
    if (at == std::u16string_view::npos)
        return pat;
    // For the pattern "Old %s" and the noun "Mine", at is 4: the text before it, the noun, then
    // whatever follows index 6.
    Str out(pat.view().substr(0, at));
    out += noun;
    out += Str(pat.view().substr(at + 2));
    return out;
}

void site_give_gen_name(wsite_t& s)
{
    site_set_name(s, site_gen_name(s.type));
}

void sites_name_all()
{
    name_gen_reset();
    for (wsite_t* s : sites_all())
        site_give_gen_name(*s);
}

void update_site_levels()
{
    // The towns' specialties are seeded by the world seed alone, so their draws start from the
    // same point every month. This function leaves the generator reseeded; sites_monthly_update
    // saves and restores its state around the call.
    crt_srand(uint32_t(adv_cfg.wld_seed));
    rnd();
    for (wsite_t* s : sites_twn())
        site_local_specs(*s);
    // Adding the month's first day gives each month its own levels, and a second call in the same
    // month starts from the same seed.
    crt_srand(uint32_t(month_first_day()) + uint32_t(adv_cfg.wld_seed));
    rnd();
    for (wsite_t* s : sites_dgn()) {
        // The kept site takes no draws, so the dungeons after it in the list get different numbers
        // than they would without it.
        if (fix_loc_id != 0 && s->id == fix_loc_id) {
            s->level = fix_loc_lv;
            continue;
        }
        // r runs from 0 to 100. With a month_pty_lv of 10, r above 90 gives level 11 or 12, r
        // below 40 gives 6 or 7, and the rest give 8 to 10. No level falls below 1.
        const int32_t r = rnd() % 101;
        const int32_t lo = r > 90 ? 1 : r < 40 ? -4 : -2;
        const int32_t hi = r > 90 ? 2 : r < 40 ? -3 : 0;
        s->level = std::max(1, month_pty_lv + lo + rnd() % (hi - lo + 1));
    }
    // Quest levels are written last, so they win over both the drawn level and the kept one. Ids
    // without a site are passed over.
    for (size_t i = 0; i + 1 < qst_site_lvs.size(); i += 2)
        if (wsite_t* s = site_exact(qst_site_lvs[i]))
            s->level = qst_site_lvs[i + 1];
}

void qst_site_lvs_clear()
{
    qst_site_lvs.clear();
}

bool site_add_service(wsite_t& s, uint32_t flag)
{
    if (s.flags & flag)
        return false;
    s.flags |= flag;
    Str text = site_label(s);
    text += u": ";
    text += str_fmt(get_text(u"s_created_f").n.c_str(), site_setup::service_text(flag));
    ui_notify(text, 0xffffffff, 17, 3);
    return true;
}

void site_services_monthly()
{
    const site_list_t& l = world_kind == wk_generated ? sites_cty() : sites_cty_cpt();
    // The second number is added to the seed below, so the three services do not share one
    // sequence on the same day.
    const std::pair<uint32_t, int32_t> services[] = {{sf_bank, 2}, {sf_adv_guild, 4}, {sf_cft_guild, 8}};
    for (const auto& [flag, add] : services) {
        int32_t count = 0;
        for (const wsite_t* s : l)
            count += (s->flags & flag) ? 1 : 0;
        if (world_kind == wk_fixed && flag == sf_bank) {
            if (!bank().on)
                continue;
            // In the fixed world the first of these four sites without a bank gets one, at most
            // one a month, and the chance draw below may still add another elsewhere.
            for (int32_t id : {fid::site_cft_guild_d, fid::site_adv_guild_c, fid::site_cft_guild_c, fid::site_adv_guild_d}) {
                wsite_t* s = site_exact(id);
                if (s && !(s->flags & sf_bank)) {
                    site_add_service(*s, sf_bank);
                    ++count;
                    break;
                }
            }
        }
        // The shortfall is also the percent chance, capped at 50. With 10 cities, 3 of them
        // served, d is 7 - 3 = 4, so a new service comes with a chance of 4 in 100.
        const int32_t d = int32_t(l.size() * 75 / 100) - count;
        if (d <= 0)
            continue;
        // Seeded by the day and left so: the regeneration that follows draws on from here.
        crt_srand(uint32_t(game_day) + uint32_t(add) + uint32_t(adv_cfg.wld_seed));
        rnd();
        if (rnd() % 100 >= std::min(d, 50))
            continue;
        site_list_t c = l;
        vec_shuffle(c);
        // site_add_service returns false for a city that already has the service, so the loop goes
        // on to the next and stops after one addition.
        for (wsite_t* s : c)
            if (site_add_service(*s, flag))
                break;
    }
}

void town_month_drift(wsite_t& s)
{
    // One month in five, on average, is a bad one: population falls by 0 to 4 percent and
    // prosperity by 0 to 4 points. In the others each rises by at most 1.
    if (rnd() % 100 >= 80) {
        s.pop = pct_change(s.pop, 100 - rnd() % 5);
        s.prs -= rnd() % 5;
    } else {
        s.pop = pct_change(s.pop, 100 + rnd() % 2);
        s.prs += rnd() % 2;
    }
    s.pop = std::max(s.pop, 20);
    s.prs = std::clamp(s.prs, 0, 100);
    // Size follows from the new population and gold from the new size, so these steps must stay in
    // this order after the limits.
    s.town_size = town_size_from_pop(s);
    s.gold = town_gold(s.town_size, s.pop, s.prs);
    s.jobs.clear();
    s.pcs.clear();
    // Purchases are indexes into the old month's stock and would point at the wrong goods in the
    // new one.
    for (auto& b : s.buys)
        b.clear();
}

void dgn_site_reset(wsite_t& s)
{
    // A last_visit of 0 means the party has not been there, so there is nothing to reset.
    if (s.last_visit == 0)
        return;
    s.flags |= sf_dgn_reset;
    if (auto& f = site_hooks().dgn_data_reset)
        f(s);
}

void loc_reset_site_levels(wsite_t& s)
{
    if (s.lyr_max == 0 || loc_level_list(s.type).size() < 3)
        return;
    s.flags |= sf_maps_new;
    s.lyr_upd = 0;
    s.loc_maps.clear();
}

void sites_month_regen(bool monthly)
{
    const site_hooks_t& h = site_hooks();
    for (wsite_t* s : sites_all()) {
        if (monthly) {
            // The site the party is in is left alone unless its type is 1 to 4, so a dungeon is
            // not reset around the party. Sites with quest levels, job targets and sites held by a
            // quest are skipped too.
            if (s == cur_site() && !(s->type >= 1 && s->type <= 4))
                continue;
            if (site_setup::in_qst_lvs(s->id) || (h.job_targets_site && h.job_targets_site(*s)) ||
                (h.qst_holds_site && h.qst_holds_site(*s)))
                continue;
        }
        const int32_t t = s->type;
        if (is_town_type(t)) {
            town_month_drift(*s);
        } else if (t == st_frt) {
            for (auto& b : s->buys)
                b.clear();
        } else if (is_dgn_type(t)) {
            dgn_site_reset(*s);
        } else if (is_small_site(t)) {
            s->flags &= ~(sf_evt_state | sf_visited);
        } else if (is_res_type(t)) {
            // The flag is only ever set here, so an occupied site stays occupied and a free one
            // has an even chance of being taken.
            if (rnd() % 100 < 50)
                s->flags |= sf_occupied;
            loc_reset_site_levels(*s);
        }
    }
    if (!monthly)
        return;
    wsite_t* c = cur_site();
    if (!c) {
        fix_loc_id = fix_loc_lv = fix_loc_seed = 0;
    } else if (c->id != fix_loc_id) {
        // The site's id, level and seed are frozen when a month turns while the party is there,
        // and stay as they are if it remains for further months.
        fix_loc_id = c->id;
        fix_loc_lv = c->level;
        // This is the first day of the month just ended: with a month_len of 30, day 60 gives (2 -
        // 1) * 30 = 30.
        const int32_t prev = (game_day / month_len - 1) * month_len;
        fix_loc_seed = int32_t(uint32_t(site_seed(c->id)) + uint32_t(prev));
    }
    if (h.jobs_month_reset)
        h.jobs_month_reset();
    kept_offer_sites.clear();
}

void sites_monthly_update()
{
    site_services_monthly();
    // Regeneration must come before update_site_levels: it stores the current site's old level,
    // which the level update then keeps.
    sites_month_regen(true);
    const uint32_t st = crt_state();
    const int last = rnd_last;
    update_site_levels();
    crt_srand(st);
    rnd_last = last;
}

void sites_daily()
{
    if (game_day % month_len == 0)
        sites_monthly_update();
    wsite_t* c = cur_site();
    // The refresh stands before the scene test so that it runs, and updates last_visit, even when
    // the town scene is not showing.
    if (c && site_visit_refresh(*c) && scene_kind == 4)
        if (auto& f = site_hooks().town_panel_rebuild)
            f();
}

bool site_visit_refresh(wsite_t& s)
{
    // With a month starting on day 60, a town last visited on day 59 is regenerated and one
    // visited on day 60 only gets its date updated. The test above 0 keeps a never visited town
    // from counting as current when the month's first day is 0.
    if ((s.last_visit > 0 && s.last_visit >= month_first_day()) || !(s.type >= 1 && s.type <= 4)) {
        s.last_visit = game_day;
        return false;
    }
    town_month_regen(s);
    s.last_visit = game_day;
    return true;
}

void town_month_regen(wsite_t& s)
{
    // The guard lives to the end of the function, so stock, jobs and hirelings draw from one
    // sequence in this order. regenerate_town_offers uses the same seed and also makes stock
    // before jobs; a changed order in one must be matched in the other.
    const site_rnd_guard_t keep(site_month_seed(s.id));
    town_month_stock(s);
    for (auto& b : s.buys)
        b.clear();
    const int32_t svc = site_types_table(s.type).services;
    if (svc & tsv_tavern)
        site_setup::make_jobs(s);
    if (svc & tsv_hire) {
        rec_delete(s.pcs);
        s.pcs.clear();
        const int32_t z = std::max(s.town_size, 0);
        // Size 5 offers 2 to 5 characters: 2 plus a draw below 4.
        rec_add(s.pcs, z / 2 + site_setup::draw_mod(z - z / 2 + 1));
    }
}

void town_month_stock(wsite_t& s)
{
    for (auto& v : s.stock)
        v.clear();
    const int32_t svc = site_types_table(s.type).services;
    const int32_t lv = std::max(plyr_pty().lv(), 1);
    if (svc & tsv_market) {
        site_market_stock(s, s.stock[3]);
    }
    // Tab 4 (bit 0x10) sells the general goods for the town size and tab 5 (bit 0x20) the smith's
    // wares for the party level and town size: villages and forts, which have tab 4 only, keep to
    // plain goods, and the capital's enchanted wares come from tab 5.
    if (svc & tsv_smith)
        stock_general(s.stock[4], s.town_size);
    if (svc & tsv_shop)
        stock_smith(s.stock[5], lv, s.town_size);
    if (svc & tsv_temple)
        stock_alchemist(s.stock[6], lv, s.town_size);
    // stock0 keeps the full list before purchases come off, and site_record_buy looks up its
    // indexes there.
    for (int32_t t = 3; t <= 6; ++t)
        s.stock0[size_t(t)] = s.stock[size_t(t)];
}

void regenerate_town_offers(wsite_t& s)
{
    {
        const site_rnd_guard_t keep(site_month_seed(s.id));
        town_month_stock(s);
        // Unlike town_month_regen, this leaves the purchases and hirelings alone, and a town with
        // kept offers keeps its present jobs.
        if ((site_types_table(s.type).services & tsv_tavern) && !site_setup::kept_offers(s.id))
            site_setup::make_jobs(s);
    }
    site_replay_buys(s);
}

void site_replay_buys(wsite_t& s)
{
    for (int32_t t = 3; t <= 6; ++t) {
        auto& st = s.stock[size_t(t)];
        const auto& b = s.buys[size_t(t)];
        // A pair of 2 and 3 takes three off the item at index 2. This must run once on fresh
        // stock, since a second run would take the same purchases off again.
        for (size_t i = 0; i + 1 < b.size(); i += 2)
            if (b[i] >= 0 && size_t(b[i]) < st.size())
                st[size_t(b[i])].add_count(-b[i + 1]);
        // Used-up items are removed only after all pairs are applied, because removal shifts the
        // indexes the pairs rely on.
        st.erase(std::remove_if(st.begin(), st.end(), [](const itm2_t& it) { return it.id == 0; }), st.end());
    }
}

void site_record_buy(wsite_t& s, int32_t tab, const itm2_t& item, int32_t count)
{
    if (tab < 3 || tab > 6)
        return;
    const auto& s0 = s.stock0[size_t(tab)];
    // The search uses stock0, since positions in the live stock shift as items run out. An item
    // that was not in the month's stock is not recorded.
    const auto it = std::find_if(s0.begin(), s0.end(), [&](const itm2_t& o) { return o.same_kind(item); });
    if (it == s0.end())
        return;
    const int32_t i = int32_t(it - s0.begin());
    auto& b = s.buys[size_t(tab)];
    for (size_t k = 0; k + 1 < b.size(); k += 2)
        if (b[k] == i) {
            // Repeated purchases add up in one pair: 2 and then 1 of the item at index 4 are
            // stored as 4, 3.
            b[k + 1] += count;
            return;
        }
    b.push_back(i);
    b.push_back(count);
}

void town_release_offers(wsite_t& s)
{
    // The purchases are not cleared here; regenerate_town_offers needs them when the party
    // returns.
    for (auto& v : s.stock)
        v.clear();
    for (auto& v : s.stock0)
        v.clear();
    if (!s.jobs.empty() && !site_setup::kept_offers(s.id)) {
        // The hook runs while the jobs are still listed, so the clear has to follow it.
        if (auto& f = site_hooks().jobs_discard)
            f(s);
        s.jobs.clear();
    }
}

bool site_on_arrive(wsite_t& s)
{
    // The refresh comes first so that jobs_arrive works on this month's town and not last month's.
    site_visit_refresh(s);
    const site_hooks_t& h = site_hooks();
    if (h.jobs_arrive)
        h.jobs_arrive(s);
    if (h.qst_names_site && h.qst_names_site(s)) {
        // The quest handles the arrival; a small site counts as visited.
        if (is_small_site(s.type))
            s.flags |= sf_visited;
        return false;
    }
    return true;
}
