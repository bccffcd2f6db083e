// The guild's services on items, skills and followers: the monthly item stocks, upgrades of chosen
// items and characters, training, hiring, the bank store and the warehouse.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/sound.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/dlg.h"
#include "gui/sel_box.h"
#include "items/bag_ops.h"
#include "items/bank.h"
#include "items/itm2.h"
#include "items/itm.h"
#include "items/stock.h"
#include "rules/rconst.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "scenes/town_scene.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/skl_dlg.h"
#include "story/guild.h"
#include "story/guild_lv.h"
#include "story/guild_svc.h"
#include "story/guild_txt.h"
#include "story/npcs.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_lists.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itms_dlg.h"

namespace guild_svc_itm {

// Item-line flags of the chooser rows and of the listed items; chooser list flags.
constexpr uint32_t il_stock = 0x200100, il_upgrade = 0x200, il_bank = 0x10100100, il_goods = 0x10900200;
constexpr uint32_t il_listed = 0x10000100;
// The grouped value 12 contains the bit 0x8, which puts rows under category headers; the plain
// value 4 has neither grouping bit.
constexpr int32_t lf_grouped = 12, lf_plain = 4;
// Stock items: both bow kinds allowed, one of each template.
constexpr int32_t stock_flags = 6, stock_count = 1;
// Items received straight into the party, without the dialog.
constexpr int32_t got_at_once = 12;
// A stock seeded by the month: grades above this.
constexpr int32_t stock_seed_grade = 2, stock_seed_mul = 97;
// The selector of the item list "itms_wpn_amr" in the gear maker.
constexpr int32_t sel_wpn_amr = 120;

Str tx(const char16_t* key) { return get_text(key).n; }
void notice_log(const Str& text) { notify_ico16(text, guild_ntf_font, guild_col_white, 0); }
Str busy_text(int32_t id, const char16_t* key) { return str_fmt(u"<ico32=ico/%s>%s...", fea_get(id).icon, tx(key)); }
Str done_text(int32_t id, const char16_t* key) { return str_fmt(u"%s%s", fea_ico24(id), tx(key)); }

// The wearer marks that the candidate lists set, cleared however the service ends.
class owner_marks_t {
public:
    // Keeps its own copy of the pointer list, so the caller's vector may change, but the items
    // themselves must outlive this object.
    explicit owner_marks_t(const std::vector<itm2_t*>& v) : v_(v) {}
    ~owner_marks_t() { clear_itm_owners(v_); }
    // Not copyable, since the destructor of a copy would clear the marks while the first object's
    // service is still running.
    owner_marks_t(const owner_marks_t&) = delete;
    owner_marks_t& operator=(const owner_marks_t&) = delete;

private:
    std::vector<itm2_t*> v_;
};

// A vector of pointers does not convert to a vector of const pointers, so a new one is built; the
// items are not copied.
std::vector<const itm2_t*> as_const(const std::vector<itm2_t*>& v) { return {v.begin(), v.end()}; }

// Null pointers and empty slots are skipped, and the line break is added only between entries, so
// the list has no blank rows.
Str item_lines(const std::vector<const itm2_t*>& v)
{
    Str s;
    for (const itm2_t* it : v) {
        if (!it || it->id == 0)
            continue;
        if (!s.empty())
            s += u"\n";
        s += mk_itm_line(*it, il_listed);
    }
    return s;
}

// A slot with item id 0 is free.
int32_t bag_free()
{
    const auto& b = plyr_pty().bag;
    return int32_t(std::count_if(b.begin(), b.end(), [](const itm2_t& it) { return it.id == 0; }));
}

// Party places can be null; the dialogs and loops here get only the filled ones.
std::vector<unit_t*> members()
{
    std::vector<unit_t*> v;
    for (unit_t* u : plyr_pty().members)
        if (u)
            v.push_back(u);
    return v;
}

// Builds the month's offer, lets the player pick at most as many items as there are uses, then
// checks for room, takes the payment, hands the items over and spends one use per item. Three
// items picked cost three uses. Leaving at an earlier step spends nothing.
void stock(int32_t id)
{
    const int32_t v = fea_get(id).v, u = fea_uses(id);
    if (u <= 0)
        return;
    std::vector<itm2_t> items;
    if (v > stock_seed_grade) {
        // Higher grades draw their list from a seed made of the month and the feature id (97 x 5 =
        // 485 for feature 5), so each feature has its own sequence. The kept value is put back
        // right after the list is built, so that later random draws do not follow the month's
        // seed.
        const int32_t kept = rnd_seed_month(stock_seed_mul * id);
        gear_of_rarity_list(items, v, pty_tier(), sel_wpn_amr, stock_flags, stock_count);
        crt_srand(uint32_t(kept));
    } else {
        gear_of_rarity_list(items, v, pty_tier(), sel_wpn_amr, stock_flags, stock_count);
    }
    // The candidates point into the local items vector, which must not grow or shrink from here
    // on. The picked items are therefore copied before they are handed over.
    std::vector<itm2_t*> cands;
    for (itm2_t& it : items)
        if (it.id != 0)
            cands.push_back(&it);
    const std::vector<itm2_t*> picked = itm_choose(cands, u, il_stock, lf_grouped);
    if (picked.empty())
        return;
    // The items go straight into the bag: without room for them they would be paid for and lost.
    if (bag_free() < int32_t(picked.size())) {
        ui_notify(tx(u"s_bag_full"), guild_col_white, guild_ntf_font, 1);
        return;
    }
    if (!pay_items_value(as_const(picked)))
        return;
    std::vector<itm2_t> got;
    for (const itm2_t* it : picked)
        got.push_back(*it);
    const int32_t n = int32_t(picked.size());
    itms_got_dlg(got, got_at_once, Str(), Str());
    fea_consume(id, n);
}

// Material features list the items that can take material v, feature 13 those that can be
// enhanced. One use is spent per changed item, and the remaining uses limit the choice.
void upgrade(int32_t id)
{
    const int32_t v = fea_get(id).v, u = fea_uses(id);
    if (u <= 0)
        return;
    const bool enh = id == fea_enh_items;
    const std::vector<itm2_t*> cands = enh ? enhanceable_itms() : upgradable_itms(v);
    const int32_t n = fea_upgrade_items(cands, enh ? upg_enh : upg_mat, v, u);
    if (n > 0)
        fea_consume(id, n);
}

// Enhances whole sets of equipment. Feature 14 asks for characters and costs one use for each of
// them, however many items they wear; feature 15 takes the whole party for a single use.
void enh_pcs(int32_t id)
{
    const int32_t v = fea_get(id).v, u = fea_uses(id);
    if (u <= 0)
        return;
    std::vector<unit_t*> ok;
    for (unit_t* m : members()) {
        const std::vector<itm2_t*> own = unit_enhanceable_itms(*m);
        // This pass only tests who has suitable items. The wearer marks set by the list are
        // removed at once, so leaving through the character dialog leaves none behind.
        clear_itm_owners(own);
        if (!own.empty())
            ok.push_back(m);
    }
    if (ok.empty()) {
        msg_box_ok(tx(u"s_no_ok_pcs"), Str(), 0);
        return;
    }
    std::vector<itm2_t*> cands;
    int32_t n = 1;
    if (id == fea_enh_pcs) {
        std::vector<unit_t*> chosen;
        if (!sel_pcs_dlg_run(ok, chosen, 0, nullptr, u) || chosen.empty())
            return;
        // Uses are counted per character, so a longer selection would spend more than is left.
        if (int32_t(chosen.size()) > u)
            chosen.resize(size_t(u));
        for (unit_t* m : chosen) {
            const std::vector<itm2_t*> own = unit_enhanceable_itms(*m);
            cands.insert(cands.end(), own.begin(), own.end());
        }
        n = int32_t(chosen.size());
    } else {
        cands = members_enhanceable_itms();
    }
    // A limit of 0 takes all the candidates without an item chooser, as the player has already
    // chosen by character or by party.
    if (fea_upgrade_items(cands, upg_enh, v, 0) > 0)
        fea_consume(id, n);
}

// Offers the life skills that the chosen member does not have yet. The price grows with the number
// of skills, but the whole training costs one use.
void train()
{
    const int32_t v = fea_get(fea_train).v;
    if (fea_uses(fea_train) <= 0)
        return;
    const Str title = tx(u"s_sel_pcs");
    unit_t* m = sel_pc_dlg_run(members(), &title);
    if (!m)
        return;
    std::vector<int32_t> offer;
    for (int32_t s : skls_life)
        if (!u_has_skl(*m, s))
            offer.push_back(s);
    sel_dlg_cfg2_t cfg;
    if (!skl_pick_box(cfg, offer, v) || cfg.checked.empty())
        return;
    const std::vector<int32_t>& picked = cfg.checked;
    if (!pty_gold_confirm_pay(train_cost(int32_t(picked.size())), Str(), guild_pay_flags))
        return;
    Str s;
    for (int32_t id : picked) {
        u_skl_set0(*m, id);
        if (!s.empty())
            s += u"\n";
        s += mk_skl_link(id, 0, 24);
    }
    notice_log(s);
    fea_consume(fea_train, 1);
}

// The free bank slots limit the choice, and a full bank stops the service before the chooser
// opens. One use covers the whole transfer, whether one item or twenty are sent.
void to_bank()
{
    if (fea_uses(fea_bank) <= 0)
        return;
    const int32_t m = bank_free_slots();
    if (m < 1) {
        ui_notify(str_cat(str_cat(tx(u"s_storage"), pm_col), tx(u"s_no_room")), guild_col_white, guild_ntf_font, 1);
        return;
    }
    std::vector<itm2_t*> bag;
    for (itm2_t& it : plyr_pty().bag)
        if (it.id != 0)
            bag.push_back(&it);
    const std::vector<itm2_t*> picked = itm_choose(bag, m, il_bank, lf_plain);
    if (picked.empty())
        return;
    scene_notice(busy_text(fea_bank, u"s_tlping"), guild_tlp_ms);
    for (itm2_t* it : picked)
        pty_put_item(*it, it->count(), ppi_bank);
    notice_log(done_text(fea_bank, u"s_tlp_done"));
    play_sound(u"pwr_resurrect", 0);
    fea_consume(fea_bank, 1);
}

// Moves any number of goods for one use; the 0 given to the chooser means no limit.
void to_warehouse()
{
    if (fea_uses(fea_deliver) <= 0)
        return;
    std::vector<itm2_t>& goods = plyr_pty().goods;
    std::vector<itm2_t*> cands;
    for (itm2_t& it : goods)
        if (it.id != 0)
            cands.push_back(&it);
    const std::vector<itm2_t*> picked = itm_choose(cands, 0, il_goods, lf_plain);
    if (picked.empty())
        return;
    scene_notice(busy_text(fea_deliver, u"s_dlving"), guild_tlp_ms);
    for (itm2_t* it : picked) {
        // The slot is cleared instead of erased, because the remaining picked pointers refer to
        // the same vector and erasing would shift the goods under them. Sorting waits until after
        // the loop for the same reason.
        bank().warehouse.push_back(*it);
        it->clear();
    }
    itm_vec_sort(bank().warehouse);
    itm_vec_sort(goods);
    town_refresh_if_current();
    notice_log(done_text(fea_deliver, u"s_dlv_done"));
    play_sound(u"anm_horse_snort", 0);
    fea_consume(fea_deliver, 1);
}

// The price depends on the number of skills and the party level. The followers are created only
// after the payment, each gets its own notice, and one use covers them all.
void hire()
{
    const int32_t v = fea_get(fea_hire).v;
    if (fea_uses(fea_hire) <= 0)
        return;
    sel_dlg_cfg2_t cfg;
    if (!skl_pick_box(cfg, skls_pc, v) || cfg.checked.empty())
        return;
    const std::vector<int32_t>& picked = cfg.checked;
    if (!pty_gold_confirm_pay(hire_cost(int32_t(picked.size()), plyr_pty().lv()), Str(), guild_pay_flags))
        return;
    std::vector<int32_t> ids;
    npcs_new_from_skls(ids, picked);
    for (int32_t id : ids)
        notice_log(npc_txt_line(npc_built(id)));
    fea_consume(fea_hire, 1);
}

}  // namespace guild_svc_itm

// Sums value times count and drops the fraction before the percentage is applied: two pieces worth
// 150.75 each make 301.5, so 301 at 100 percent. Negative totals are raised to 0.
int32_t itms_value_price(const std::vector<const itm2_t*>& items, int32_t pct)
{
    double total = 0;
    for (const itm2_t* it : items)
        if (it && it->id != 0)
            total += it->value() * it->count();
    // A value beyond the int range (or not a number) cannot be paid anyway: held to the top.
    const int64_t whole = std::isfinite(total) ? int64_t(std::clamp(total, 0.0, double(INT_MAX))) : INT_MAX;
    return scale_pct(int32_t(whole), pct);
}

bool pay_items_value(const std::vector<const itm2_t*>& items)
{
    Str text = guild_svc_itm::item_lines(items);
    text += u"\n\n";
    return pty_gold_confirm_pay(itms_value_price(items, rc::adv_prc), text, guild_pay_flags);
}

// Multiplied in 64 bits and clamped before the percentage, so a large count cannot overflow. Three
// skills come to 600 before the percentage.
int32_t train_cost(int32_t n) { return scale_pct(int32_t(std::clamp<int64_t>(int64_t(n) * train_price, 0, INT_MAX)), rc::adv_prc); }

// The fee per skill rises by 100 with every five party levels: level 12 gives 12 / 5 + 1 = 3, so
// 300 a skill and 600 for two, before the percentage. A negative level counts as 0.
int32_t hire_cost(int32_t n, int32_t pty_lv)
{
    const int64_t fee = int64_t(hire_fee_base) * (std::max(pty_lv, 0) / 5 + 1);
    return scale_pct(int32_t(std::clamp<int64_t>(int64_t(n) * fee, 0, INT_MAX)), rc::adv_prc);
}

// Runs the selection box over the candidates and maps the checked values back to their pointers.
// With no rows to show it returns an empty list without opening the box.
std::vector<itm2_t*> itm_choose(const std::vector<itm2_t*>& cands, int32_t max, uint32_t line_flags,
                                int32_t list_flags)
{
    const itm_pick_rows_t rows = itm_pick_rows(cands, line_flags, list_flags);
    if (rows.texts.empty())
        return {};
    // Bit 0x200 asks for the larger font and taller rows; the upgrade and warehouse lists carry
    // it, the stock and bank lists do not.
    const bool big = (line_flags & 0x200) != 0;
    sel_dlg_cfg2_t cfg;
    cfg.w = 800;
    cfg.font = big ? 9 : 7;
    cfg.item_h = big ? 40 : 24;
    cfg.h = big ? -15 : -25;
    cfg.title = get_text(u"s_pick_itm").n;
    cfg.texts = rows.texts;
    cfg.values = rows.values;
    cfg.excluded = rows.headers;
    cfg.max_n = std::max(max, 0);
    if (!z_sel_box(cfg))
        return {};
    std::vector<itm2_t*> out;
    // A checked value is an index into the candidates. Values out of range, null candidates and
    // repeats are dropped, so the same item is never charged or changed twice.
    for (int32_t v : cfg.checked)
        if (v >= 0 && size_t(v) < cands.size() && cands[size_t(v)] &&
            std::find(out.begin(), out.end(), cands[size_t(v)]) == out.end())
            out.push_back(cands[size_t(v)]);
    if (max > 0 && int32_t(out.size()) > max)
        out.resize(size_t(max));
    return out;
}

// Prices the items as they will be after the change, and touches the real ones only once that
// price is paid.
int32_t fea_upgrade_items(const std::vector<itm2_t*>& cands, int32_t kind, int32_t amount, int32_t m)
{
    // Declared first so that the marks are cleared on the early returns too.
    const guild_svc_itm::owner_marks_t marks(cands);
    std::vector<itm2_t*> picked;
    if (m > 0)
        picked = itm_choose(cands, m, guild_svc_itm::il_upgrade, guild_svc_itm::lf_plain);
    else
        for (itm2_t* it : cands)
            if (it && it->id != 0)
                picked.push_back(it);
    if (picked.empty())
        return 0;
    // One function changes both the priced copies and the real items, so what is paid for is what
    // is received. The sum is made in 64 bits, as a large amount could overflow the int range.
    const auto change = [kind, amount](itm2_t& it) {
        if (kind == upg_enh)
            set_item_enhancement(it, int32_t(std::clamp<int64_t>(int64_t(it.enh) + amount, INT_MIN, INT_MAX)));
        else
            it.set_mat(amount);
    };
    std::vector<itm2_t> copies;
    copies.reserve(picked.size());
    for (const itm2_t* it : picked) {
        copies.push_back(*it);
        change(copies.back());
    }
    // The pointers are taken only after the copies vector is complete, since growth could move its
    // elements.
    std::vector<const itm2_t*> priced;
    for (const itm2_t& c : copies)
        priced.push_back(&c);
    if (!pay_items_value(priced))
        return 0;
    for (itm2_t* it : picked)
        change(*it);
    guild_svc_itm::notice_log(guild_svc_itm::item_lines(guild_svc_itm::as_const(picked)));
    return int32_t(picked.size());
}
