-- English texts of the adventurers' guild membership: its notices, the membership dialog and the
-- elite rewards window.

-- Rising, the fee and the monthly notices.
s_alv_up = "You may rise to the next membership level at a guild hall."
s_low_pty_lv = "Your party's level is still too low for the next membership level."
s_mm_mem_fee = "Membership fee"
s_openable = "an elite reward can be collected at a guild hall"

-- The membership dialog.
s_alv = "Level"
s_alv_s = "This level is still sealed: reach the level before it first."
s_axp_d = "Guild standing grows with the commissions you complete. Each membership level asks for a total standing, a party level and a monthly fee, and grants its benefits when you rise to it at a guild hall."
s_axp_h = "The guild's membership levels, from the first to the highest. Select a level to see what it asks for and what it grants; levels beyond the next stay sealed."
s_req_pty_lv = "Party level needed"
s_req_rnw = "Guild standing needed"
s_bnfs = "Benefits"
s_ret_pt = "Return point"

-- The elite rewards window.
s_ret_get_rwd = "Return to a guild hall to collect your elite reward."
s_opening = "Opening the guild's strongbox"
s_dgner_ttl = "Delver's honours"
s_jober_ttl = "Commission honours"
s_wqter_ttl = "Champion's honours"
s_dd_dgns = "Dungeons explored to the bottom: %d/%d"
s_dd_jobs = "Commissions completed: %d/%d"
s_dd_wqts = "World quests completed: %d/%d"
s_rpl_rwds = "Or take instead"
