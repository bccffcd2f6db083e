// Business events, the windows: the choice box and the notice box of an event, the events text of
// a business and the tooltips that show it. The rule that calls these is in bus_evt.cpp.
#include "business/bus_evt_dlg.h"

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "gui/box.h"
#include "gui/sel_box.h"

namespace bus_evt_dlg_cpp {

const Str& tx(const char16_t* key) { return get_text(key).n; }

}  // namespace bus_evt_dlg_cpp

int32_t bus_evt_choice_box(const Str& title, const Str& text, const std::vector<Str>& opts, const Str& picture)
{
    // The box answers values; 0 is its "none", so the options are numbered from 1.
    std::vector<int32_t> vals;
    for (size_t i = 0; i < opts.size(); ++i)
        vals.push_back(static_cast<int32_t>(i) + 1);
    const int v = z_choice_box(box_txt_t(title), text, opts, vals, picture, 0);
    return v >= 1 && static_cast<size_t>(v) <= opts.size() ? v - 1 : -1;
}

void bus_evt_notice_box(const Str& title, const Str& text, const Str& picture)
{
    z_notice_box(box_txt_t(title), text, picture);
}

Str bus_evts_text(const std::vector<bus_evt_rec_t>& recs)
{
    using namespace bus_evt_dlg_cpp;
    Str t = mk_h2(mk_c_hilite(str_fmt(u"%s (%d)", tx(u"s_evts"), static_cast<int32_t>(recs.size())).c_str()));
    for (const bus_evt_rec_t& rec : recs) {
        const bus_evt_t& e = bus_evt_by_id(rec.id);
        t += u"\n";
        t += mk_c(bus_evt_colour(e), e.n);
        if (const int32_t c = rec.contrib())
            t += str_fmt(u" %s", mk_ico_delta(c, u"bus_prf_bns", u"bus_prf_pnt"));
        const int32_t m1 = bus_sat32(int64_t{rec.months} + 1);
        if (rec.pmt == 0)
            t += rec.dur > 0 ? str_fmt(u" %d/%d%s", m1, rec.dur, mk_ico(u"clock")) : str_fmt(u" %d%s", m1, mk_ico(u"clock"));
        if (e.flags & bus_evt_f_prf3)
            t += str_fmt(u" %d/%d%s", rec.good, 3, mk_ico(u"clock"));
    }
    return t;
}
