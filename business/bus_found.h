// Founding a business: the types a site offers and which of them are locked, and the
// found-a-business dialog that names a new business and sets its options with a live preview and
// its cost.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "business/bus.h"
#include "gui/dlg.h"

class chk_t;
class _edt_t;
struct wsite_t;

// Founding offer: the foundable types a site offers (none: outside any site), in list order. The
// draw is seeded from the site, so a site offers the same types every time.
std::vector<int32_t> bus_found_offer(const wsite_t* s);
// Founding locked: the party may not found a type here, for want of reputation (every type while
// the party's reputation is below 5 x businesses owned + 5) or of the site's relation with the
// party (below (rsk + cap + res) x 2 - 6; a relation of 0 without a site).
bool bus_found_locked(int32_t type, const wsite_t* s);
// Founding cost: bus_open_cost of the record, x 125 / 100 with top configuration.
int64_t bus_found_cost(const bus_t& b);
// Founding commit: a record whose choices are made is founded: the cost paid (refused without the
// gold), a full-time manager leaves the party, the next id given and the business listed. The
// listed business; none when refused (no id left, or the gold short) with nothing changed.
bus_t* bus_found_commit(std::unique_ptr<bus_t> b);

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
