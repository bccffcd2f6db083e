-- Potions: the powers a potion can hold, the groups that shops and businesses draw potions from,
-- and the names of those groups.

-- Powers that potions can hold. Mend Wounds is listed twice so that random draws favour it.
_pwrs_potion = { 126, 131, 146, 461, 492, 494, 495, 703, 704, 712, 713, 717, 718, 126 }
-- Powers whose potion strength grows with the caster level.
_pwrs_potion_bns = { 126, 492, 495 }
-- Potions that characters of the computer carry.
_pwrs_potion_npc = { 126, 703, 713, 704, 712, 718 }

-- The power list of each group, by group (4 to 9; groups 0 to 3 draw from every potion).
_pwrs_potion_cmn = { 126, 146, 703 }
_pwrs_potion_abi = { 713, 146 }
_pwrs_potion_atk = { 704 }
_pwrs_potion_def = { 131, 492, 494, 495 }
_pwrs_potion_rmv = { 703, 718 }
_pwrs_potion_msc = { 461, 712, 717 }

-- Groups that random draws and businesses use, in the order they are looked through.
_rd_potion_grps = { 4, 5, 6, 7, 8, 9 }
_bus_potion_grps = { 4, 5, 6, 7, 8, 9 }

-- Names of the potion groups, by group number; the keys are fixed by the program.
potion_grps = {
  [0] = { k = "potion_grp_0", n = "Potions", d = "Every kind of potion." },
  [1] = { k = "potion_grp_all", n = "All potions", d = "Every potion that can be brewed." },
  [2] = { k = "potion_grp_any", n = "Any potion", d = "One potion of any kind." },
  [3] = { k = "potion_grp_rnd", n = "Random potion", d = "A potion chosen by chance." },
  [4] = { k = "potion_grp_cmn", n = "Common remedies", d = "Healing draughts and simple cures that every traveller carries." },
  [5] = { k = "potion_grp_abi", n = "Tonics", d = "Brews that strengthen body and spirit for a while." },
  [6] = { k = "potion_grp_atk", n = "Battle draughts", d = "Potions that sharpen the eye and the blade." },
  [7] = { k = "potion_grp_def", n = "Warding draughts", d = "Potions that turn blows and blunt the elements." },
  [8] = { k = "potion_grp_rmv", n = "Cures", d = "Potions that drive out sickness, poison and worse." },
  [9] = { k = "potion_grp_msc", n = "Curious brews", d = "Potions of unusual gifts." },
}
