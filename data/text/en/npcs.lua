-- English texts of the hired followers: the description's labels, the professions' effect lines,
-- the rangers' travel lines and the monthly pay notice.

s_mon_pay = "Monthly pay"
s_skl_chks = "Skill checks"
s_spc_emp = "Business specialist"
s_add_pty_wt_f = "Party carrying capacity +%d"
s_per_day = " per day"
s_per_10d = " every 10 days"
s_npc_up_f = "Trains up to %d other followers by a level"
s_pty_xp_f = "Party experience +%d%%"
s_pay_day = "Followers' pay"
s_tvl = "Travel"
