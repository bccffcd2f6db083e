-- English texts of the game-state amounts and the status lines.

-- The date of a day number.
s_date_f = "Day %d"
-- The tooltip of the status line's date and time.
s_cur_date_time = "Date and time"
s_cur_date_time_d = "The month, the day of the month and the time of day. A month has 30 days."

-- The tooltips of the amount marks.
gp2 = "Gold pieces"
gp2_d = "The party's money, spent in shops, on fees and on services."
glory_pts = "Glory points"
glory_pts_d = "Won in the arena and spent on its upgrades."
s_wt_lb = "Weight (lb.)"
s_wt_lb_d = "The weight in pounds."
s_time_consume_h = "Time needed (hours)"
s_time_consume_h_d = "The hours that pass on the game clock."
reputation = "Reputation"
reputation_d = "How well the party is known in the land; some people deal only with a known party."

-- The heading of the guild badge's tooltip.
s_axp = "Guild standing"

-- Rule enumerations, numbered from 1: the first entry stands for "none".
act_costs = {
  { n = "None" }, { n = "No action" }, { n = "Move action" }, { n = "Standard action" }, { n = "Full-round action" },
}
amr_types = { { n = "None" }, { n = "Light armour" }, { n = "Medium armour" }, { n = "Heavy armour" } }
shd_types = { { n = "None" }, { n = "Light shield" }, { n = "Heavy shield" }, { n = "Tower shield" } }
wpn_cats = { { n = "None" }, { n = "Simple" }, { n = "Martial" }, { n = "Exotic" }, { n = "Natural" } }
-- Weapon hands by the weapon's hands value from 0: no hand, one hand, two hands, (3 unused), double.
wpn_handss = {
  { n = "No hand" }, { n = "One-handed", a = "1H" }, { n = "Two-handed", a = "2H" }, { n = "None" },
  { n = "Double weapon", a = "Double" },
}
enc_tpls = {
  { n = "None" }, { n = "Battlefield control" }, { n = "Commander and troops" }, { n = "Dragon's den" },
  { n = "Double line" }, { n = "Wolf pack" }, { n = "Great wolf pack" }, { n = "Elites" }, { n = "Elite guard" },
}
