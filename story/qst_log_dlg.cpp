// The quest log dialog: the quests, then the jobs in hand, each row with its full description,
// and a title button whose tooltip counts the jobs done, failed and given up; and the binding of
// the tracker's and the jobs' texts and targets.
#include <memory>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "base/game_cmd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "gui/kept_dlg.h"
#include "gui/lv.h"
#include "scenes/town_trade.h"
#include "sheets/tip_hooks.h"
#include "story/gen_quests.h"
#include "story/job_txt.h"
#include "story/qst.h"
#include "story/qst_trk.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wld_mm.h"

namespace qst_log_dlg_impl {

// Quest log dialog: the list and description dialog with the statistics button in its title.
class qst_log_dlg_t : public lv_dsc_dlg_t {
public:
    wnd_t* stats = nullptr;  // the title button with "ico/stats"

    void create() override
    {
        lv_dsc_dlg_t::create();
        stats = add_title_img(u"ico/stats", Str(), 0);
    }
};

qst_log_dlg_t* the_dlg = nullptr;

qst_log_dlg_t* dlg_make()
{
    if (the_dlg)
        return the_dlg;
    auto w = std::make_unique<kept_dlg_t<qst_log_dlg_t>>(&the_dlg);
    rect_t r{0, 0, 1280, 800};
    ui_setup_wnd(w.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    w->title_text = text_name(u"s_qsts");
    w->flags = df_close;
    w->dsc_fn = [](li_t* it) { return job_row_desc(it); };
    the_dlg = ui_create_reg(std::move(w));
    return the_dlg;
}

}  // namespace qst_log_dlg_impl

wnd_t* qst_log_dlg() { return qst_log_dlg_impl::the_dlg; }

wnd_t* qst_log_stats_btn() { return qst_log_dlg_impl::the_dlg ? qst_log_dlg_impl::the_dlg->stats : nullptr; }

int jobs_qst_log()
{
    namespace d = qst_log_dlg_impl;
    game_cmd_post(gcmd_qst_log_opened);
    d::qst_log_dlg_t* dl = d::dlg_make();
    const job_store_t& st = job_st();
    if (dl->stats)
        dl->stats->set_tip_text(str_fmt(get_text(u"qst_stat_fmt").n.c_str(), st.done, st.failed, st.aborted));
    lv_t& l = *dl->list;
    l.clear();
    if (world_kind == wk_generated)
        gen_quest_log_fill(l);
    else
        qst_log_fill(l);
    job_lv_fill(l, plyr_pty().jobs);
    l.refresh();
    return dl->run_modal(0, 0);
}
