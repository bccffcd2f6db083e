-- English texts of the world scene and its right-click commands.

-- The journey.
s_tvl_pus = "Pause the journey"
s_tvl_rsm = "Resume the journey"
s_tvl_hre = "Travel here"
s_vp_to_pty = "Centre the view on the party"

-- Marked sites.
s_mrk_loc = "Mark this place"
s_mrk_del = "Remove the mark"
s_mrk_clr = "Remove every mark"

-- The lists of sites to travel to.
s_tvl_mrk = "Marked places"
s_tvl_ner = "Nearest places"
s_tvl_exp = "Explored places"

-- Settings of the menu.
s_mrk_max = "Marked places listed"
s_exp_max = "Explored places listed per kind"
s_tvl_max = "Travel time shown up to (days)"
s_tvl_chk = "Stop the journey near monsters (cells)"
