-- Reserve characters, spell preparation and the skills dialog.
s_bk_pcs_lmt = "The reserve has no room for another slot: a better Charisma or more reputation makes room."
s_bk_pcs_buy_s = "Buy another reserve slot for %s?"
s_bk_pcs_buy = { n = "Buy a slot", d = "Buy the next reserve slot. Each slot costs more than the one before." }
s_cur = "Current"
s_bk_pcs_max = "Reserve maximum"
s_no_slots_pc = "Nobody in the party prepares spells."
s_spl_slots = "Spell slots"
s_learned_spls = "Known spells"
s_prep_at_rest = "The spells prepared here can be cast from the party's next rest on."
s_clr_sel_slots = "Empty the selected row of slots"
s_clr_all_slots = "Empty every slot"
s_auto_slots = "Prepare spells automatically"
s_act_bar_preps = "Show prepared spells on the action bar"
s_retrain = "Retrain"
s_rst_pc_skls = { n = "Retrain skills", d = "Take back every rank this character bought, for gold; the points can be spent again." }
s_skl_add = { n = "Add a rank", d = "Spend skill points on one more rank of this skill." }
s_show_skl_desc = "Show skill descriptions"
s_show_skl_rank = "Show skill totals"
s_prep_spls_h = "Choose a caster in the bar at the top and one of their classes beside it. The left grid holds the prepared slots, one row per spell level; the right grid the spells the caster knows. Click a slot to empty it and to choose its row, then click a known spell to put it into the row's first empty slot. A spell fits a slot of its own level or higher; the levels the casting ability does not reach are dim. Every change is kept at once; the prepared spells can be cast after the next rest."
