// The arena scene (kind 8): its one window is the encounters dialog; entering the arena, its
// updates from other windows and the debug setting of the won marks.
#pragma once

#include <cstdint>

#include "app/scene.h"

class encs_dlg_t;

// Arena scene: the encounters dialog on the "arena" background.
class arn_scene_t : public scene_t {
public:
    encs_dlg_t* dlg = nullptr;  // the encounters dialog (owned by the window registry)

    ~arn_scene_t() override;
    // On game command: a changed party (0xB006) refills the unit bar; never consumed.
    int on_game_cmd(const game_cmd_t& c) override;
    // Enter: kind 8, the background, the dialog made and registered.
    bool enter() override;
    // Resume: unless back from a battle, the last run loaded and the wave made; the dialog focused.
    void resume() override;
    // Leave: the run saved.
    void leave() override;
};

// Arena enter: game mode 1, the fixed world, the arena scene made on first use and activated.
void arn_enter();
// Arena dialog update: in arena mode, the encounters dialog's update.
void arn_dlg_update();
// Arena debug set won: mode 0 clears the listed encounters' won bits, 1 sets them, 2 sets them
// and clears the last one's; every item redrawn. Arena mode only.
void arn_dbg_set_won(int32_t mode);
// Arena scene: the one scene (null before the first entry or after the scenes are deleted).
arn_scene_t* arn_scene();
// Encounters dialog new: the dialog made on the desktop, centred, sized to the screen.
encs_dlg_t* encs_dlg_new();
// Encounters dialog: the dialog while it exists.
encs_dlg_t* encs_dlg();
