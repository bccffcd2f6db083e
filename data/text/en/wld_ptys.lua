-- English texts of the parties on the world map and of the adventure scenes' frame.

-- Kinds of world parties (tooltip headings).
s_mons = "Monsters"
s_ntcs = "Wild animals"
s_civs = "Townsfolk"
s_advrs = "Adventurers"

-- What a world party is doing.
s_resting = "Resting"
s_camping = "Camping"
s_fighting = "Fighting"
s_alert = "On the alert"
s_wandering = "Wandering"
s_patrolling = "Patrolling"
s_chasing = "Chasing"
s_working = "Working"
s_traveling = "Travelling"

-- Meetings on the world map (the party's members follow).
s_wld_mon_cfm = "A band of monsters bars the way. Attack them, or try to slip away?"
s_wld_anm_cfm = "Wild animals are close by. Hunt them, or leave them be?"
s_wld_npc_cfm = "The party meets townsfolk at their work."
s_wld_adv_cfm = "The party meets a band of fellow adventurers."
s_casualty_rate = "Chance that a member is caught while fleeing: %d%%"

-- The adventure scenes' frame.
s_qsts_d = "The quest log of the party."
s_buss_d = "The businesses the party owns."
s_goods_d = "The trade goods the party carries."
s_adv_log_nd = "Adventure log"
s_adv_log_nd_d = "Everything that happened on the journey so far."
s_adv_kit = "Adventure kit"
s_adv_kit_d = "The tools the guild lends its members."
s_run_wld = "Let time run"
s_run_wld_d = "Time passes until something happens (Space)."
time_elapse_speed = "Speed of time"
time_elapse_speed_d = "How fast the hours pass; Space stops them."
current_site_name = "Where the party is"
world_name = "The wide world"
s_day = "Day"
