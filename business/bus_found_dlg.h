// The found-a-business dialog: names a new business and sets its options with a live preview and
// its cost; the founding rule is in bus_found.h.
#pragma once

#include <cstdint>

#include "business/bus.h"
#include "gui/dlg.h"

class chk_t;
class _edt_t;

// Found-a-business dialog: the record being founded, its preview, name and four options.
class mk_bus_dlg_t : public dlg2_t {
public:
    bus_t* rec = nullptr;        // the record being founded (the founding owns it); none when unbound
    wnd_t* dsc = nullptr;        // preview panel: the founding text of the record
    _edt_t* name = nullptr;      // name field
    chk_t* top = nullptr;        // top configuration (bus_f_top)
    chk_t* con = nullptr;        // conservative strategy (bus_f_con)
    chk_t* part = nullptr;       // part time (bus_f_part)
    chk_t* mob = nullptr;        // mobile (bus_f_mob)

    ~mk_bus_dlg_t() override;
    void create() override;
    // Every frame: the flags follow the boxes; the preview, and the OK button by the cost.
    void update() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Bind: the dialog set up for a new record (name, boxes, which boxes apply).
    void bind(bus_t& b);
};

// Open found-a-business dialog: made with that caption, dialog flags, size and window style,
// built and registered.
mk_bus_dlg_t* open_mk_bus_dlg(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t wnd_style);
// The found-a-business dialog once made; none before its first use.
mk_bus_dlg_t* mk_bus_dlg();
