// The feat and spell picker as the level-up dialog's feats and spells pages see it: one seam over
// the picker, so the pages stand without it. Until the picker is joined the pages are complete at
// once and nothing is chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui_msg.h"

class btn_t;
class unit_t;
class wnd_t;

// Level-up picker setup: what a page hands the picker on entering.
struct lvup_pick_setup_t {
    int32_t kind = 0;                 // 0 feats, 1 spells
    wnd_t* dsc = nullptr;             // the dialog's description panel
    btn_t* next = nullptr;            // the next button, enabled exactly when the picks are complete
    unit_t* unit = nullptr;           // the working unit the picks go to
    int32_t cls = 0;                  // class of the level
    int32_t cls_lv = 0;               // its class level
    int32_t count = 0;                // powers to pick
    uint32_t kinds = 0;               // power categories offered (feats: 0xFFE)
    const unit_t* given = nullptr;    // the unit before the level (feats), or none
};

// Level-up picker hooks: the picker behind the feats and spells pages (empty: nothing to pick).
struct lvup_pick_hooks_t {
    // Make: the picker of a kind (0 feats, 1 spells) made on its page window (empty: none made).
    std::function<void(int32_t kind, wnd_t* page)> make;
    // Enter: set up and entered (empty: the next button enabled, the page complete).
    std::function<void(const lvup_pick_setup_t& s)> enter;
    // Message: the picker's message handling of a kind; true when handled (empty: false).
    std::function<bool(int32_t kind, const ui_msg_t& m, wnd_t* sender)> on_msg;
    // Powers of 1617: the powers the player picks for power 1617 (empty: none).
    std::function<std::vector<int32_t>(unit_t& u)> pick_1617;
    // Power of 1618: the one power the player picks for power 1618 (empty: 0, none).
    std::function<int32_t(unit_t& u)> pick_1618;
};
// Level-up picker hooks: the one set.
lvup_pick_hooks_t& lvup_pick_hooks();
