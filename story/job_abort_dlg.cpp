// The dialog that picks the held job of the current town to give up.
#include <memory>

#include "app/run_loop.h"
#include "app/tex.h"
#include "base/text_rec.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "gui/kept_dlg.h"
#include "gui/lv.h"
#include "story/job_prog.h"
#include "story/job_txt.h"
#include "story/jobs.h"

namespace job_abort_dlg_cpp {

constexpr int32_t abort_dlg_w = 1280, abort_dlg_h = 800;

lv_dsc_dlg_t* the_dlg = nullptr;

lv_dsc_dlg_t* abort_dlg()
{
    if (!the_dlg) {
        auto w = std::make_unique<kept_dlg_t<lv_dsc_dlg_t>>(&the_dlg);
        rect_t r{0, 0, abort_dlg_w, abort_dlg_h};
        ui_setup_wnd(w.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->title_text = text_name(u"s_abort_qst");
        w->flags = df_ok_cancel;
        the_dlg = ui_create_reg(std::move(w));
    }
    return the_dlg;
}

}  // namespace job_abort_dlg_cpp

int32_t job_abort_pick()
{
    using namespace job_abort_dlg_cpp;
    lv_dsc_dlg_t* d = abort_dlg();
    d->list->clear();
    job_lv_fill(*d->list, jobs_of_town());
    d->list->sel = -1;
    d->list->refresh();
    d->dsc_fn = [](li_t* it) { return job_row_desc(it); };
    d->dsc->set_text(Str(), true);
    if (d->run_modal(0, 0) != modal_ok)
        return 0;
    // The dialog may have been closed on a list without rows.
    if (!job_abort_dlg_cpp::the_dlg)
        return 0;
    const li_t* it = lv_marked_item(the_dlg->list);
    return it ? it->value : 0;
}
