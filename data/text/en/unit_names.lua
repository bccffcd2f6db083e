-- English texts of the unit names, faces and tooltips, and of the item lines.

-- Who a companion or summoned creature belongs to, in its tooltip.
s_owner = "Owner"
s_summoner = "Summoner"
-- The level and vision icons' tooltips.
s_pc_lv_d = "The level of the character; a race's level adjustment is shown after it in yellow."
s_darkvision_d = "Sees in the dark within its darkvision range, in shades of grey."
s_low_light_vision = "Low-light vision"
s_low_light_vision_d = "Sees twice as far as others by starlight, moonlight and torchlight."
s_low_lit_vis_4 = "Keen low-light vision"
s_low_lit_vis_4_d = "Sees four times as far as others in dim light."
