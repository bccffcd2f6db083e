// The quest window of the scripted quests, and the quests button's least log.
#include <algorithm>
#include <memory>

#include "app/mtxt_text.h"

#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/dlg.h"
#include "story/qst.h"

namespace qst_dlg_impl {

constexpr int32_t qst_dlg_w = 512, qst_dlg_h = 320;

// Quest window: made once and kept; the icon in the title row, the mark-up in the client.
class qst_dlg_t : public dlg2_t {
public:
    ~qst_dlg_t() override;
    void create() override;
};

qst_dlg_t* qst_the_dlg = nullptr;

qst_dlg_t::~qst_dlg_t()
{
    if (qst_the_dlg == this)
        qst_the_dlg = nullptr;
}

void qst_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {16, 16, 16, 16};
    // The mark-up is measured 16 pixels in from each side: it is drawn there too, clear of the
    // title row above it.
    client->text_pad = client->pad;
    add_title_img(u"ico/qst_main", Str(), 0);
}

qst_dlg_t* qst_dlg_make()
{
    if (qst_the_dlg)
        return qst_the_dlg;
    auto d = std::make_unique<qst_dlg_t>();
    rect_t r{0, 0, qst_dlg_w, qst_dlg_h};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_close;
    qst_the_dlg = ui_create_reg(std::move(d));
    return qst_the_dlg;
}

}  // namespace qst_dlg_impl

std::function<void(int32_t id, int32_t mode)>& qst_show_hook()
{
    static std::function<void(int32_t, int32_t)> hook;
    return hook;
}

void qst_show(int32_t id, int32_t mode)
{
    if (const auto& h = qst_show_hook()) {
        h(id, mode);
        return;
    }
    const qst_t& q = qst_get(id);
    qst_dlg_impl::qst_dlg_t* d = qst_dlg_impl::qst_dlg_make();
    d->set_title(text_name(qst_title_key(mode)));
    const Str t2 = qst_win_text2(q, mode);
    // The title names the event; the quest's own name heads the text.
    Str text = str_fmt(u"<h1 c=ty>%s</h1>\n", q.n);
    text += qst_win_text1(q, mode);
    if (!t2.empty()) {
        text += u"\n\n";
        text += t2;
    }
    d->client->set_text(text, true);
    const int32_t inner_w = qst_dlg_impl::qst_dlg_w - 32;
    const sz_t need = measure_markup(text, d->client->font, 3, inner_w, wnd_no_max);
    d->fit_client(qst_dlg_impl::qst_dlg_w, std::max(qst_dlg_impl::qst_dlg_h, need.h + 32));
    qst_trace(str_fmt(u"window %s | %s", d->title_text, text));
    d->run_modal(0, 0);
}
