-- English texts of the encounter descriptions, the forum texts and the level change summary.

-- Encounters.
chlg_lv = "Challenge level"
enc_info = "Encounter"
frc_comp = "Force"
avg_lv = "Average level"

-- Forum texts.
abi = "Abilities"
feat = "Feats"
spl = "Spells"
pty_asset = "Assets"
item = { n = "item", p = "items" }
total_value = "total value"

-- Level change summary.
s_lv = "Level"
basic = "Basics"
def = "Defences"
