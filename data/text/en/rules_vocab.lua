-- English texts of the small rule vocabularies: damage types, loads, weapon groups, attack kinds,
-- ranges, area shapes, abilities and creature kinds, and the words of the damage texts.

dmg_types = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "slash", n = "slashing", d = "Cuts from blades and claws." },
  [2] = { k = "pierce", n = "piercing", d = "Stabs from spears, arrows and fangs." },
  [3] = { k = "blunt", n = "bludgeoning", d = "Blows from clubs, hammers and fists." },
  [4] = { k = "fire", n = "fire", d = "Flames and searing heat." },
  [5] = { k = "cold", n = "cold", d = "Frost and biting chill." },
  [6] = { k = "litn", n = "lightning", d = "Sparks and bolts of lightning." },
  [7] = { k = "acid", n = "acid", d = "Corrosive liquids and vapours." },
  [8] = { k = "sonic", n = "sonic", d = "Deafening sound." },
  [9] = { k = "force", n = "force", d = "Raw magical force; nothing resists it." },
  [10] = { k = "tox", n = "poison", d = "Venoms and toxins." },
  [11] = { k = "rpr", n = "repair", d = "Mending that only constructs receive." },
  [12] = { k = "pe", n = "positive energy", d = "Life force: it heals the living and burns the undead." },
  [13] = { k = "ne", n = "negative energy", d = "Death force: it harms the living and heals the undead." },
  [14] = { k = "void", n = "untyped", d = "Damage of no particular kind." },
  [15] = { k = "dt_15", n = "", d = "" },
  [16] = { k = "dt_16", n = "", d = "" },
  [17] = { k = "dt_17", n = "", d = "" },
  [18] = { k = "dt_18", n = "", d = "" },
  [19] = { k = "dt_19", n = "", d = "" },
  [20] = { k = "dt_20", n = "", d = "" },
  [21] = { k = "dt_wpn", n = "weapon", d = "The damage of the wielded weapon." },
  [22] = { k = "dr_alsv", n = "silver", d = "Overcomes damage reduction that silver bypasses." },
  [23] = { k = "dr_cdir", n = "cold iron", d = "Overcomes damage reduction that cold iron bypasses." },
  [24] = { k = "dr_adam", n = "adamantine", d = "Overcomes damage reduction that adamantine bypasses." },
  [25] = { k = "dr_magic", n = "magic", d = "Overcomes damage reduction that magic weapons bypass." },
  [26] = { k = "dr_epic", n = "epic", d = "Overcomes damage reduction that only epic weapons bypass." },
  [27] = { k = "dr_law", n = "lawful", d = "Overcomes damage reduction that lawful weapons bypass." },
  [28] = { k = "dr_chaos", n = "chaotic", d = "Overcomes damage reduction that chaotic weapons bypass." },
  [29] = { k = "dr_good", n = "good", d = "Overcomes damage reduction that good weapons bypass." },
  [30] = { k = "dr_evil", n = "evil", d = "Overcomes damage reduction that evil weapons bypass." },
}

load_types = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "load_light", n = "Light load", d = "The burden does not slow you down." },
  [2] = { k = "load_medium", n = "Medium load", d = "The burden limits your agility and slows you a little." },
  [3] = { k = "load_heavy", n = "Heavy load", d = "The burden weighs on every move and step." },
  [4] = { k = "load_over", n = "Overloaded", d = "You cannot move under this burden." },
}

wpn_grps = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "lb", n = "Light blades", d = "Daggers, short swords and other small blades." },
  [2] = { k = "hb", n = "Heavy blades", d = "Long swords, sabres and great swords." },
  [3] = { k = "axe", n = "Axes", d = "Hand axes, battle axes and great axes." },
  [4] = { k = "pick", n = "Picks", d = "Picks and war picks." },
  [5] = { k = "hmr", n = "Hammers", d = "War hammers and mauls." },
  [6] = { k = "mace", n = "Maces", d = "Maces, morning stars and clubs." },
  [7] = { k = "stf", n = "Staves", d = "Quarterstaves and other long shafts." },
  [8] = { k = "fla", n = "Flails", d = "Flails and chains." },
  [9] = { k = "spr", n = "Spears", d = "Spears, pikes and halberds." },
  [10] = { k = "bow", n = "Bows", d = "Short bows and long bows." },
  [11] = { k = "bowx", n = "Crossbows", d = "Light and heavy crossbows." },
  [12] = { k = "thr", n = "Thrown weapons", d = "Darts, javelins and throwing axes." },
  [13] = { k = "una", n = "Unarmed", d = "Fists, kicks and natural weapons." },
}

atks = {
  [0] = { k = "atk_0", n = "No attack", d = "The action needs no roll to hit." },
  [1] = { k = "atk_mle", n = "Melee attack", d = "A blow against an adjacent foe." },
  [2] = { k = "atk_rng", n = "Ranged attack", d = "A shot or a throw at a distant foe." },
  [3] = { k = "atk_tm", n = "Melee touch", d = "A touch that armour does not stop." },
  [4] = { k = "atk_tr", n = "Ranged touch", d = "A ray or missile that only has to touch its target." },
  [5] = { k = "atk_spl", n = "Spell", d = "A spell whose effect the target may resist." },
  [6] = { k = "atk_cm", n = "Combat manoeuvre", d = "A trip, shove or grapple." },
  [7] = { k = "atk_turn", n = "Turning", d = "Channelled power against undead." },
  [8] = { k = "atk_in", n = "Intimidation", d = "Fear brought by words and looks." },
  [9] = { k = "atk_blf", n = "Feint", d = "A bluff that opens the foe's guard." },
  [10] = { k = "atk_heal", n = "Healing", d = "Help for a wounded ally." },
  [11] = { k = "atk_sp", n = "Special", d = "An attack with rules of its own." },
}

-- Words of the damage texts.
dmg = "damage"
miss = "miss"
wpn_dmg = "Weapon damage"
instant_death = "Instant death"
s_heal_25_mhp = "Heals a quarter of maximum HP"
s_self_sel = "Chosen by the user"
s_tgt_chp = "of the target's current HP"
s_tgt_mhp = "of the target's maximum HP"

-- Ranges and area shapes of actions.
mov_spd = "Movement speed"
wpn_rng = "Weapon range"
s_self = "Self"
touch = "Touch"
close_rng = "Close"
medium_rng = "Medium"
long_rng = "Long"
square = "squares"
s_whole_bf = "Whole battlefield"
single_tgt = "Single target"
burst = "Burst"
spray = "Spray"
line = "Line"
tgts2 = "Two targets"
tgts3 = "Three targets"
s_link_cl_3 = "Chain, one more target per 3 caster levels"
area = "area"

-- Abilities: the name, and the short name of the hit-point lines.
abi_str = { n = "Strength", a = "Str", d = "Muscle and physical power." }
abi_dex = { n = "Dexterity", a = "Dex", d = "Agility, reflexes and balance." }
abi_con = { n = "Constitution", a = "Con", d = "Health and stamina." }
abi_int = { n = "Intelligence", a = "Int", d = "Memory and reasoning." }
abi_wis = { n = "Wisdom", a = "Wis", d = "Awareness and willpower." }
abi_cha = { n = "Charisma", a = "Cha", d = "Force of personality." }

-- Kinds of creatures that a power or a condition may be limited to.
s_uf_live = "living creatures"
s_uf_ud = "undead"
s_uf_cons = "constructs"
s_uf_elm = "elementals"
s_uf_int = "intelligent creatures"
s_uf_non_int = "mindless creatures"
s_uf_dry_harm = "creatures harmed by drought"
s_uf_sun_harm = "creatures harmed by sunlight"
s_uf_sun_kill = "creatures slain by sunlight"
s_uf_bns_feat = "creatures with bonus feats"
s_uf_ally = "allies"
s_uf_foe = "foes"
s_uf_non_live = "non-living creatures"
s_uf_non_ud = "all but undead"
s_uf_non_cons = "all but constructs"
s_uf_non_elm = "all but elementals"
s_specific_to = "only against"
-- After a damage term that hurts only some creatures: its own blank and words before their names.
s_dmg_vs_uf_f = " against %s"

-- Categories of powers, by the number of their "cat".
pwr_cats = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "cmn", n = "General", d = "Feats open to everyone." },
  [2] = { k = "cls", n = "Class features", d = "Gifts that come with the levels of a class." },
  [3] = { k = "spl", n = "Spellcasting", d = "Feats that shape how you cast spells." },
  [4] = { k = "wpn", n = "Weapons", d = "Training with weapons and weapon groups." },
  [5] = { k = "amr", n = "Armour", d = "Training with armour and shields." },
  [6] = { k = "melee", n = "Melee", d = "Feats of close combat." },
  [7] = { k = "tw", n = "Two weapons", d = "Fighting with a weapon in each hand." },
  [8] = { k = "th", n = "Thrown weapons", d = "Throwing blades, axes and spears." },
  [9] = { k = "range", n = "Ranged", d = "Shooting with bows and crossbows." },
  [10] = { k = "cm", n = "Manoeuvres", d = "Trips, shoves, grapples and other tricks of battle." },
  [11] = { k = "skl", n = "Skills", d = "Feats that sharpen your skills." },
}

-- Prerequisite texts of powers.
pre_req = "Requires"
s_pc_lv = "Character level"
s_epic = "epic"
s_bab = "Base attack"
s_cl = "Caster level"
s_x_per_day = "%d per day"
s_x_langs = "%d languages"
s_x_langs_1 = "%d language"
s_x_nwpns = "%d natural weapons"
s_x_nwpns_1 = "%d natural weapon"
s_x_ua = "alignment %s"
s_has_perm_sr = "Lasting spell resistance"
s_has_som_9 = "A ninth-ring spell of the school"
s_has_cst_max_spl = "A spell of your highest ring"
s_has_acst_max_spl = "An arcane spell of your highest ring"
auto_gained = "Gained automatically"
s_miss_dmg_eff = "Half effect on a miss"
