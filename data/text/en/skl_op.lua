-- Skill attempts: searching, disarming a trap, picking a lock; the encounters behind them.

-- Encounters met at sites and in dungeons: the operation that starts them, the outcome bits that
-- end them (0x1 found, 0x4 disarmed, 0x10 unlocked, 0x100 the trap went off), loot and log lines.
misc_encs = {
  [5] = { k = "bag_chest", op = 1040, succ_if = 0x10 },
  -- The small-site visits: a search, a chest, a suspicious spot.
  [6] = { k = "site_search", op = 1022, succ_if = 0x1, fail_if = 0x2, loot = "rd_treasure",
          start_s = "The place has been left in a hurry; something may still be hidden here.",
          succ_s = "Under a loose board lies a forgotten stash.",
          fail_s = "You find nothing of worth." },
  [7] = { k = "site_chest", op = 1040, succ_if = 0x10, loot = "rd_treasure",
          start_s = "A heavy chest sits in a corner, its lock still whole.",
          succ_s = "The lid creaks open." },
  [8] = { k = "site_spot", op = 1020, succ_if = 0x4, fail_if = 0x100, loot = "rd_cmn_res",
          start_s = "The floor here looks too clean.",
          succ_s = "You wedge the mechanism and take what it guarded.",
          fail_s = "The trap has done its worst." },
  [10] = { k = "trap_spot", op = 1020, succ_if = 0x4, fail_if = 0x100,
           start_s = "Something about this passage feels wrong.",
           succ_s = "The mechanism is jammed: the way is safe.",
           fail_s = "The trap has done its worst." },
  [11] = { k = "locked_chest", op = 1040, succ_if = 0x10, loot = "rd_treasure",
           start_s = "An iron-bound chest stands against the wall.",
           succ_s = "The lid creaks open." },
}

-- Small-site events and their weights: 1 a fight, 6 a search, 7 a chest, 8 a suspicious spot.
misc_wsite_enc_rates = { 1, 40, 6, 20, 7, 25, 8, 15 }

suspicious_place = "A suspicious place"
s_srch_sup = "Something hidden"
s_dc_f = "DC %d"
s_dc_hid = "DC ??"
s_tool_mod = "Tool modifier"
s_no_tool = "The party has no tools for this."
s_no_lockpick = "The party has no lockpicks left."
s_rush = "Rush past"
s_rush_d = "Run past the trap and take what it deals out."
s_rush_cfm = "This trap catches everyone who passes. Rush past it anyway?"
s_rush_ok = "You are past the trap."
s_ready_for_f = "Ready: %s"
s_try_i = "Try %d"
s_found_s = "Found: %s!"
s_found_something = "You found something."
s_s_disarmed = "%s disarmed."
s_post_succ_f = "%s succeeded"
s_trap_tgred = "The trap went off"
s_lockpick_broken = "A lockpick broke."
s_open_chest = "Open the chest"
s_loot = "Take the loot"
s_get_xp_ppc_d = "Each member gains %d experience."
