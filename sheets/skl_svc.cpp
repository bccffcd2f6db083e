// The skills dialog's opener and the paid skill services.
#include "sheets/skl_svc.h"

#include <vector>

#include "app/ani.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "rules/skl.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/skl_dlg.h"
#include "sheets/skl_txt.h"
#include "units/make/u_names.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

namespace skl_svc_cpp {

// Colour of the notices of a service done.
constexpr uint32_t col_done = 0xFF66EE99;
// Font of those notices.
constexpr int32_t font_done = 19;

Str text_of(const char16_t* key) { return get_text(key).n; }

// The question with its price; the gold seam answers it in tests.
bool ask(const Str& q)
{
    // The answer comes back to the caller, which spends the gold itself; nothing is paid here.
    return gold_confirm(q, 0x30000);
}

// The members the player picks among the candidates; false when there is none to offer, the choice
// was cancelled or nobody was picked.
bool choose(const std::vector<unit_t*>& cands, std::vector<unit_t*>& chosen)
{
    // With no candidates the message box takes the place of the picker, and the false return ends
    // the service before a price is worked out.
    if (cands.empty()) {
        z_msg_box(text_of(u"s_no_ok_pcs"), box_default, 0x20000);
        return false;
    }
    // A picker set in the hooks replaces the dialog; both fill the same vector, so the steps after
    // it are shared.
    const auto& pick = u_pwr_q_hooks().sel_pcs_dlg_run;
    const bool ok = pick ? pick(cands, 0, 0, chosen) : sel_pcs_dlg_run(cands, chosen, 0, nullptr, 0);
    // Null entries go before the count is taken: the teach price is charged per entry, and the
    // callers dereference each one.
    std::erase(chosen, nullptr);
    return ok && !chosen.empty();
}

void notice(const Str& text) { ui_notify(text, col_done, font_done, 3); }

}  // namespace skl_svc_cpp

void skl_dlg_open() { skl_dlg_run(); }

// Each step can end the service with nothing changed: the choice, the question, then the payment.
// The skill is given only after all three.
void skl_teach_svc(int32_t skl)
{
    namespace p = skl_svc_cpp;
    std::vector<unit_t*> cands;
    for (unit_t* u : plyr_pty().alive())
        if (!u_has_skl(*u, skl)) cands.push_back(u);
    std::vector<unit_t*> chosen;
    if (!p::choose(cands, chosen)) return;
    // The price follows the members picked, not those offered: 3 chosen out of 5 cost 3 x 200 =
    // 600.
    const double price = static_cast<double>(skl_teach_price(static_cast<int64_t>(chosen.size())));
    const Str link = mk_skl_link(skl, 0, 16);
    Str q;
    q.set_fmt(p::text_of(u"s_add_pcs_skl_cfm").c_str(), link, mk_gold(price, 0));
    // The order of the two tests matters: gold is spent only after a yes, and a failed payment
    // returns before any member is changed.
    if (!p::ask(q) || !pty_gold_spend(price, true)) return;
    for (unit_t* u : chosen) {
        u_skl_set0(*u, skl);
        Str t;
        t.set_fmt(p::text_of(u"s_add_pc_skl_done").c_str(), mk_u_name(*u, 0), link);
        p::notice(t);
    }
}

// Takes the same path as the teach service, but the candidates must have ranks and the price
// depends on each member's level.
void skl_retrain_svc()
{
    namespace p = skl_svc_cpp;
    std::vector<unit_t*> cands;
    // Only the returned count matters here, so no output list is passed.
    for (unit_t* u : plyr_pty().alive())
        if (u_skl_list(*u, skl_list_rks, nullptr, true) > 0) cands.push_back(u);
    std::vector<unit_t*> chosen;
    if (!p::choose(cands, chosen)) return;
    std::vector<int32_t> lvs;
    // The levels are collected in a plain list because the price function works on levels and
    // knows nothing of units.
    for (const unit_t* u : chosen) lvs.push_back(u->lv);
    const double price = static_cast<double>(skl_retrain_sum(lvs));
    Str q;
    q.set_fmt(p::text_of(u"s_rst_pcs_skls_cfm").c_str(), mk_gold(price, 0));
    if (!p::ask(q) || !pty_gold_spend(price, true)) return;
    for (unit_t* u : chosen) {
        u_skl_reset(*u);
        Str t;
        t.set_fmt(p::text_of(u"s_rst_pc_skls_done").c_str(), mk_u_name(*u, 0));
        p::notice(t);
    }
}

// Shows no notice of its own and does not look for ranks to refund, so the caller decides when to
// offer it and reports the outcome from the result.
bool skl_retrain_one(unit_t& u)
{
    namespace p = skl_svc_cpp;
    const double price = static_cast<double>(skl_retrain_price(u.lv));
    Str q;
    q.set_fmt(p::text_of(u"s_rst_pc_skls_cfm").c_str(), mk_gold(price, 0));
    if (!p::ask(q) || !pty_gold_spend(price, true)) return false;
    u_skl_reset(u);
    return true;
}
