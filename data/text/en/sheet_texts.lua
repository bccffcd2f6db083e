-- Item cards, traits, attack lines and the battle actions menu.

-- Item card.
rare_lv_unique = "Unique"
infinity_c = { n = "No limit", a = "none" }
spd_pnl = { n = "Speed penalty", a = "speed" }
max_dex_bns = { n = "Maximum Dexterity bonus", a = "max. Dex" }
amr_chk_pnl = { n = "Armour check penalty", a = "check" }
spl_fail_rate = { n = "Arcane spell failure", a = "spell failure" }
ac = { n = "Armour class", a = "AC" }
s_nwpn = "Natural weapons"
used_by = "Used by"
s_uses = "uses"
reqs = "Only for"
xbns_note = "Bonuses of the same kind from two worn items do not add up: only the higher counts."
num_desc_few = "A few"
num_desc_some = "Some"
num_desc_pack = "A pack of"

-- Battle actions menu.
s_more_opts = "More options"
s_expand_menus = "Expand in the menu"
s_show_menus = "Show in the menu"
s_def_acts = "Default actions"
s_def_act = "Default action"
s_cbt_opts = "Combat options"
s_fgt_def = "Fighting defensively"
s_fgt_def_d = "Attacks take -4 while armour class gains +2 until the next turn."
s_cst_def_d = "Spells cast in reach of a foe provoke no attack, but need a concentration check."
s_cbt_exp = "Combat expertise"
s_cbt_exp_d = "Trades attack bonus for armour class, up to the base attack bonus."
s_tgr_lmt = "Limit triggered powers"
s_tgr_lmt_d = "Powers that fire by themselves fire at most once per round."
s_hooded_lantern = "Lantern open"
s_hooded_lantern_d = "An open lantern lights the cells around the bearer; a closed one hides the bearer in the dark."
sel_wpn_grp = "Weapon set"
sel_rng_wpn = "Ranged weapon"
sel_amm = "Ammunition"
s_auto_btl = "Automatic battle"
s_lv_x_spls = "Spells by level"

-- Amounts.
reputation = "Reputation"
reputation_nd = "How well the party is known and trusted. Some doors open only to a good name."

-- Traits.
imm = "Immune to"
imm_d = "No harm of these kinds reaches the creature."
res = "Resists"
res_nd = "Takes half damage of these kinds."
aff = "Thrives on"
aff_nd = "Damage of these kinds heals instead of harming."
vul = "Vulnerable to"
vul_nd = "Takes double damage of these kinds."
s_res = "resistance"
s_res_ene = "Energy resistance"
s_res_ene_d = "So much damage of this energy is ignored from every hit."
s_dr = "Damage reduction"
s_dr_d = "So much damage is ignored from every weapon hit unless the weapon overcomes it."
s_miss_chance_d = "Attacks against the creature miss this often, whatever the roll."
unr = { n = "Overcome by", d = "Weapons of these kinds ignore the reduction." }
er_d = "Energy damage of every kind is reduced by this much."
ac_rng_d = "Added to armour class against ranged attacks."
bounce_p = { n = "Reflects spells", d = "Part of the spell damage goes back to its caster." }
bounce_f = { n = "Reflects blows", d = "Part of the melee damage goes back to the attacker." }
ctr_atk_d = "Chance to strike back at a melee attacker."
auto_sum = { n = "Calls help", d = "Summons allies by itself once per battle." }
hr_d = "Hit points regained at the start of each turn."
auto_heal1_d = "Hit points regained when below half."
auto_heal2_d = "Hit points regained when close to death."
be_heal_d = "Added to every healing received."
to_heal_d = "Added to every healing given."
elm_dmg_d = "Added to every elemental damage dealt."
pe_dmg_d = "Added to every positive energy damage dealt."
ne_dmg_d = "Added to every negative energy damage dealt."
tr = { n = "Turn resistance", d = "Added to the unit's level against turning." }
s_sr_nd = "A spell must beat this with its caster's roll to affect the creature."
s_unsr_nd = "Added to the creature's rolls against spell resistance."
spl_fail = { n = "Spell failure", d = "Chance that a spell with gestures fails in armour." }
s_fami_d = "A familiar shares its master's senses and gives a small bonus."
s_drg_anc_d = "The dragon line in the creature's blood chooses its breath and resistance."

-- Attack lines.
s_full_atk = "Full attack"
s_full_atk_d = "A full attack: every attack the unit has this round."
ammo = "Ammunition"
rate = "threat"
base_dmg = "base damage"
s_undr = "Overcomes"
atk_tm = "Melee touch attack"
atk_tr = "Ranged touch attack"
atk_cm = "Manoeuvre attack"
tmp_hp = "Temporary hit points"
cur_hp = "Hit points"
max_hp = "Maximum hit points"
