// Businesses as a player holds them, laid over a generated world already in play (the real
// start-up's quick start, or a bench's): the first city becomes a town of size 6 where the party of
// four stands, with three businesses: an inn that operates, with products, two events under way, a
// specialist and a history of months; a weaponsmith with craft orders, run part time by a party
// member; a closed house of healing without manager. Every number is fixed by the seed, so the
// frames and figures of two runs agree. The options show every panel, the strip shows all
// businesses and the map marks their sites.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/str.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "business/bus_opts.h"
#include "business/bus_orders.h"
#include "rules/session.h"
#include "story/npcs.h"
#include "units/make/u_random_pcs.h"
#include "units/make/u_roster.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/wsite.h"

// Type ids of the bundled data the fixture founds.
inline constexpr int32_t bus_ui_inn = 13;       // products, relation bonus, res 2
inline constexpr int32_t bus_ui_smith = 17;     // weapons to order, res 1
inline constexpr int32_t bus_ui_healer = 14;    // products, reputation bonus, res 1
// Every panel of the businesses dialog's information text.
inline constexpr int32_t bus_ui_panels = 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x2000;
// The fixture's options: every panel, sites marked on the map, all businesses in the strip at 64
// pixels, every log.
inline constexpr int32_t bus_ui_cfg = bus_ui_panels | 0x8000 | 0x1000 | 0x100000 | 0x3e004000;

struct bus_ui_world_t {
    wsite_t* town = nullptr;   // the town of size 6 (a city of the generated world)
    bus_t* inn = nullptr;      // operating: products, events, a specialist, months settled
    bus_t* smith = nullptr;    // craft orders, manager part time in the party
    bus_t* healer = nullptr;   // closed, no manager
    unit_t* inn_mgr = nullptr; // the inn's full-time manager (left the party)
    int32_t inn_id = 0, smith_id = 0, healer_id = 0;  // their ids

    // Make: the businesses and the party over the world in play; empty when made, else what the
    // world lacked.
    std::string make(int32_t seed)
    {
        if (world_kind != wk_generated)
            return "not in the generated world";
        if (sites_cty_cpt().empty())
            return "the world has no city";
        if (plyr_pty().members.size() < 4)
            return "the party has " + std::to_string(plyr_pty().members.size()) + " members; four are needed";
        town = sites_cty_cpt().front();
        town->town_size = 6;
        town->relation = 4;  // the inn and the bigger types need more: locked rows when founding
        plyr_pty().rep = 30;
        plyr_pty().gold = 25000;
        bus_cfg = bus_ui_cfg;

        // Extra members go to the roster, and a fifth character, given a character id by joining,
        // goes there as the inn's full-time manager: the party keeps four. Quietly, as a loaded
        // game would have them, so no notice covers the frames.
        auto to_roster = [] {
            unit_t* u = plyr_pty().members.back();
            plyr_pty().members.pop_back();
            npc_add(std::unique_ptr<unit_t>(u));
            return u;
        };
        while (plyr_pty().members.size() > 4)
            to_roster();
        join(make_rand_pc(6, 0, 0));
        inn_mgr = to_roster();
        unit_t* smith_mgr = plyr_pty().members.front();

        inn = &bus_new();
        inn->t = bus_ui_inn;
        inn->loc = town->id;
        inn->uid = inn_mgr->id;
        inn->ups = 22;
        inn->upms = 3;
        inn->runs = 7, inn->chks = 7, inn->sucs = 6, inn->pss = 4;
        inn->get_g = 4820, inn->ups_g = 900, inn->spc_pay = 240;
        inn->prds = {8150, 3, 8110, 2};
        inn->flags = bus_f_mrk;
        inn->n = Str(u"The Gilded Tankard");
        inn->d = Str(u"Ale from the hill farms; rooms above the common room.");
        for (int32_t id : {3, 14}) {
            bus_evt_rec_t r;
            r.id = id;
            r.seed = seed + id;
            bus_evt_rec_roll(r);
            inn->evts.push_back(r);
        }
        // One of the town's followers for hire works there.
        if (!town->npcs.empty()) {
            const int32_t f = town->npcs.front();
            town->npcs.erase(town->npcs.begin());
            inn->spcs.push_back(f);
            bus_fol_place_set(f, inn->id);
        }

        smith = &bus_new();
        smith->t = bus_ui_smith;
        smith->loc = town->id;
        smith->uid = smith_mgr->id;
        smith->ups = 12;
        smith->upms = 1;
        smith->runs = 3, smith->chks = 3, smith->sucs = 2, smith->pfs = 1;
        smith->get_g = 610;
        smith->flags = bus_f_part | bus_f_rpt;
        smith->n = Str(u"Red Anvil");
        const std::vector<int32_t>& cat = cft_catalogue(cft_cat_wpns);
        for (size_t i = 0; i < cat.size() && i < 3; ++i) {
            const int32_t tpl = cat[(i * 7 + size_t(seed)) % cat.size()];
            smith->cfts.insert(smith->cfts.end(), {tpl, int32_t(i) + 1, int32_t(i % 2)});
        }

        healer = &bus_new();
        healer->t = bus_ui_healer;
        healer->loc = town->id;
        healer->ups = 6;
        healer->runs = 2, healer->mtns = 2;
        healer->get_g = -350;
        healer->flags = bus_f_brk;
        healer->n = Str(u"Old Infirmary");

        inn_id = inn->id, smith_id = smith->id, healer_id = healer->id;
        bus_list_dirty = true;
        return {};
    }

    // Relink: the three pointers found again by id, after the list was read anew.
    void relink()
    {
        inn = bus_find(inn_id);
        smith = bus_find(smith_id);
        healer = bus_find(healer_id);
    }

    // More businesses at the town (market stalls), for the map marker's overflow.
    void add_stalls(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            bus_t& b = bus_new();
            b.t = 11;
            b.loc = town->id;
            b.n = Str(u"Stall");
        }
        bus_list_dirty = true;
    }
};
