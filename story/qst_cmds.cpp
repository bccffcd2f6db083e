// What the scripted quests show and carry out: the speech bubble of an action, and the game
// commands of the fixed world (the script requests of the actions, grants, finishes, announced
// stages and won battles).
#include "base/game_cmd.h"
#include "base/str_fmt.h"
#include "battle/loop/btl_loop.h"
#include "battle_ui/btl_runner.h"
#include "gui/box.h"
#include "gui/tale_dlg.h"
#include "items/itm_spec.h"
#include "story/qst.h"
#include "story/qst_inner.h"
#include "story/tlk.h"
#include "units/save/u_game_vars.h"
#include "units/ui/u_itms_dlg.h"
#include "units/ui/u_pty_tip.h"

namespace qst_impl {

bool qst_show_bubble(const Str& text) { return qst_world_bubble(text); }

bool qst_bubble_up() { return pty_tip_visible(); }

}  // namespace qst_impl

bool qst_world_bubble(const Str& text)
{
    // The party tip stays until the player's next click or key; a test's bubble is down at once.
    if (const auto& f = qst_world_hooks().bubble) {
        f(text);
        return false;
    }
    pty_tip_show(text);
    return true;
}

void qst_on_game_cmd(const game_cmd_t& cmd)
{
    qst_state_all_t& st = qst_st();
    if (qst_trace_on() && cmd.code != gcmd_journal_changed)
        qst_trace(str_fmt(u"cmd 0x%X a=%d b=%d s1=%S s2=%s", cmd.code, cmd.a, cmd.b, cmd.s1.c_str(), cmd.s2));
    switch (cmd.code) {
    case gcmd_show_text:
        // A stage's story text pages in the tale dialog with one OK button; a passing notice (a
        // false destination reached) is a plain message box.
        qst_trace(str_fmt(u"window %s | %s", (cmd.a & 1) ? u"tale" : u"message", cmd.s2));
        if (cmd.a & 1)
            tale_show(cmd.s2, df_ok);
        else
            z_msg_box(cmd.s2, box_default, 0x20000);
        st.msg_pending = false;
        break;
    case gcmd_start_tlk:
        tlk_start(std::string_view(cmd.s1.c_str()));
        st.tlk_pending = false;
        break;
    case gcmd_give_itms:
        give_itm_list(cmd.s1.c_str(), cmd.a, Str(), Str());
        st.itms_pending = false;
        break;
    case gcmd_run_enc: {
        int32_t& no_flee = game_vars().no_flee;
        const int32_t kept = no_flee;
        no_flee = 1;
        st.last_btl = btl_run_key(cmd.s1, 8);
        no_flee = kept;
        break;
    }
    case gcmd_grant_qst: qst_grant(cmd.a, cmd.b); break;
    case gcmd_qst_done: qst_finish(cmd.a); break;
    case gcmd_qst_stage: qst_show(cmd.a, 1); break;
    case gcmd_btl_end:
        if (cmd.a == btl_res::won)
            qst_impl::qst_count_won_battle(cmd.s1);
        break;
    default: break;
    }
}
