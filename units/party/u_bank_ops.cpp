// The bank's gold services.
#include "units/party/u_bank_ops.h"

#include <cmath>

#include "app/ani.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "items/bag_ops.h"
#include "items/bag_sort.h"
#include "items/bank.h"
#include "rules/session.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"

Str bank_interest_text(double balance, double interest)
{
    return str_fmt(u"<ico=town_bnk> %s: %s (%s: %s)", get_text(u"s_acc_blc").n, gold_text(balance),
                   get_text(u"s_mon_int").n, gold_signed_text(interest));
}

void bank_interest_day(int32_t day)
{
    // The step runs before the balance is read, so the notice shows the balance as the step left
    // it. A result of 0 ends the day without a notice.
    const double interest = bank_interest_step(day);
    if (interest == 0) return;
    ui_notify(bank_interest_text(bank().gp, interest), gold_col_note, 17, 3);
}

namespace bank_ops {

// Asks a question in the confirmation box (through the purse's seam when a test sets it).
bool confirm(const Str& q) { return gold_confirm(q, 0); }

}  // namespace bank_ops

bool buy_storage_page(int32_t n)
{
    // Also stops bank_buy_next_page once all pages are open, before any question is asked.
    if (n < 1 || n > bank_pages) return false;
    const double price = bank_page_price(n);
    if (game_mode == gm_arena) {
        const int32_t glory = bank_page_glory(n);
        const Str q = str_fmt(get_text(u"s_buy_storage_arn").n.c_str(), gold_text(price), glory);
        // A refusal returns before anything is paid, here and in the branch below. This function
        // does not open the page itself.
        if (!bank_ops::confirm(q)) return false;
        return pty_gold_glory_spend(price, glory);
    }
    const int32_t rep = bank_page_rep(n);
    const Str q = str_fmt(get_text(u"s_buy_storage_adv").n.c_str(), gold_text(price), rep);
    if (!bank_ops::confirm(q)) return false;
    return pty_gold_spend_rep(price, rep);
}

bool bank_buy_next_page()
{
    // Counts from the pages already open: with 2 open, page 3 is priced and paid for. The page is
    // added after payment succeeded, so a refusal changes nothing.
    if (!buy_storage_page(bank().store.opened + 1)) return false;
    bank_add_page();
    return true;
}

bool bank_deposit(double amount)
{
    // All tests come before the first change, so a refused amount moves nothing. With 100 gold,
    // 150 is refused, while 40 adds 40 to the bank and takes 40 from the party.
    if (!std::isfinite(amount) || !(amount > 0) || amount > plyr_pty().gold) return false;
    bank_gp_change(amount);
    pty_gold_add(-amount);
    return true;
}

bool bank_withdraw(double amount)
{
    // Mirrors bank_deposit with the bank's balance as the limit; an amount equal to the whole
    // balance is allowed.
    if (!std::isfinite(amount) || !(amount > 0) || amount > bank().gp) return false;
    bank_gp_change(-amount);
    pty_gold_add(amount);
    return true;
}

Str bank_gp_panel_text()
{
    const double party = plyr_pty().gold, gp = bank().gp;
    // The arguments must follow the order of the placeholders: rate label and rate, bank gold and
    // its label, party gold and its label, then the total of both. The doubled percent sign prints
    // one after the rate.
    return str_fmt(u"<r><c=a>%s</c> <c=ty><f=b6>%d</f>%%</c></r>\n\n<m><f=b9>%s</f> <c=a>%s</c>\n\n<f=b6>%s</f> "
                   u"<c=a>%s</c>\n</m><r><c=a>%s</c> <f=b6>%s</f></r>",
                   get_text(u"s_mon_int_pct").n, bank_interest_pct, gold_text(gp), get_text(u"s_acc_blc").n,
                   gold_text(party), get_text(u"pty_funds").n, get_text(u"s_total").n, gold_text(party + gp));
}

namespace bank_ops {

// Filter of raw materials among the kind filters of the transfers.
constexpr int32_t kind_mats = 140;

}  // namespace bank_ops

bool bank_mat_room()
{
    const bag_store_t& st = bank().store;
    // Without a store or an opened page there are no slots to search.
    if (st.items == nullptr || st.opened <= 0) return false;
    const std::span<const itm2_t> to = st.used_slots();
    // Stops at the first material that finds a place, so true does not promise room for all of
    // them.
    for (const itm2_t& it : plyr_pty().bag_rec.used_slots())
        if (itm_kind_match(it, bank_ops::kind_mats) && item_slot_for(to, it) >= 0) return true;
    return false;
}

int32_t bank_take_materials()
{
    bank_t& b = bank();
    const int32_t n = bag_move(plyr_pty().bag_rec, &b.store, mv_from_me | mv_whole, bank_ops::kind_mats, -1,
                               {b.mov_no_ammo != 0, b.mov_to_post != 0});
    // The bank is marked as changed when something moved, so a call without effect leaves the mark
    // as it was.
    if (n > 0) b.changed = true;
    return n;
}
