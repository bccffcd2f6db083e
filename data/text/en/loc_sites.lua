-- Local maps of sites and fields, their traps, and the visits of small sites.

s_buy_pl_sd = "This place is not yours to work yet. Buy the right to it for %s? It needs a reputation of %s."
s_got_pl_s = "The place is yours now."
s_mon_clred = "the monsters are cleared"
s_above_fled = "The creatures of the levels above have fled."
s_ret_wld_cfm = "Leave this area and return to the world map?"
s_ret_wld_qst = "Leave this area and return to the world map? The task given here will be abandoned."
s_no_way_in = "No way into %s can be found. The party stays on the world map."

s_trap_found = "A trap!"
s_trt = "Treat"

visited_site_msg = "You have already been here."
s_loot_site_msg = "Searching the place, you find:"
