-- English texts shared by the whole program.

-- Punctuation used to join labels, values and lists.
_pm_wsp = " "
_pm_cma = ", "
_pm_dot = ". "
_pm_qm = "? "
_pm_em = "! "
_pm_col = ": "
_pm_par_b = " ("
_pm_par_e = ")"
_pm_dqm_b = "\""
_pm_dqm_e = "\""

-- Shared texts.
xs_ico_none = "<ico=ico/none t=$s_none>"
s_none = "Nothing"
s_none_d = "There is nothing here."
s_cfm_post = "You can still change your mind."
more_acts = "More actions"
s_per_cl = " per caster level"
s_per_cl_f = " per %d caster levels"

-- Characters: the names of the ready-made characters, and the name lists that random characters
-- draw from (separated by ";").
pc_name_01 = "Aldric Vane"
pc_name_02 = "Borga Flintbeard"
pc_name_03 = "Sir Hamon"
pc_name_04 = "Linnea Stillwater"
pc_name_05 = "Mother Grette"
pc_name_06 = "Osric the Lamp"
pc_name_07 = "Vyrrh"
pc_name_08 = "Ilyndra"
pc_name_09 = "Fenn Ashgrove"
pc_name_10 = "Pip Larkin"
pc_name_11 = "Gruk Ironjaw"
pc_name_12 = "Dame Corvina"
pc_name_13 = "Tobin Reed"
pc_name_14 = "Sylla of the Grove"
pc_name_15 = "Rennick Fairweather"
pc_name_16 = "Cinder"
pc_name_17 = "Mira Saltwhistle"
pc_name_18 = "Nim Quickfingers"
pc_name_19 = "Brother Tam"
pc_name_20 = "Kesh"
pc_name_21 = "Ysolde Marr"
u_names_f = "Aelis;Berra;Cadie;Dunya;Elsbeth;Fira;Gwenna;Hesper;Ilse;Joanna;Kestrel;Liora;Maud;Nessa;Orla;Perrin;Quilla;Rosalind;Sabeth;Tamsin;Una;Vell;Wynne;Yara"
u_names_m = "Aldo;Bram;Corwin;Dav;Edric;Falk;Garret;Hollis;Ivo;Jory;Kell;Lorcan;Merrick;Nils;Oswin;Piet;Quint;Roderic;Stellan;Tobias;Ulric;Varn;Wendel;Yorick"

-- The four ways of rolling a twenty-sided die that the options offer.
rd20s = {
  { k = "rd20_shf_1", n = "Fresh deck",
    d = "The numbers 1 to 20 are shuffled like a deck of cards for every roll, and the top card is the result." },
  { k = "rd20_shf_rd", n = "Deck, random card",
    d = "The numbers 1 to 20 are shuffled for every roll, and a card drawn from anywhere in the deck is the result." },
  { k = "rd20_ns_rd", n = "Random card",
    d = "A card is drawn at random from the numbers 1 to 20 laid out in order." },
  { k = "rd20_rd", n = "Plain roll",
    d = "A single draw of the random generator decides the number." },
}

-- Dialog buttons and title-row controls.
close = "Close"
ok = "OK"
cancel = "Cancel"

-- Titles and captions of the standard boxes.
cfm = "Please confirm"
msg = "Message"
def_input_dlg_title = "Enter a text"
s_sel_qty = "Choose a quantity"
s_hlp = "Help"
pls_sel = "Please choose"
chk_all = "Check all or none"
atk = "Attack"
back = "Back"
back_d = "Go back without changing anything."
s_cfg = "Settings"

-- Page index control and dice buttons.
s_act_bar_pg_tip = "Switch the page of the bar."
s_rd = "Random"

-- Message log, its tool bar and its dialog.
scroll_top = "Scroll to the top"
scroll_bottom = "Scroll to the end"
page_up = "Page up"
page_down = "Page down"
view_log = "Message log"
s_others = "More"
copy_log = "Copy the log"
show_log = "Show the log"
clr_log = "Clear the log"
s_bg_alpha = "Line background opacity"
s_chars_cpyd = "%d characters copied."
s_chars_cpyd_1 = "%d character copied."
s_btl_log = "Battle log"
s_adv_log = "Adventure log"
s_btl_log_d = "Show the battle log."
s_adv_log_d = "Show the adventure log."

-- Names of things not known or not named, and the outcome words of rolls.
s_unnamed = "Unnamed"
unknown_creature = "Unknown creature"
failed = "failed"
succeeded = "succeeded"

-- Class lines of the unit sheet: the favoured-class mark and the multi-class penalty line.
s_fav_cls = "favoured class"
s_xcls_xp_pnt = "Multi-class experience penalty"

-- Condition notices: resisted, immune, worn off, and the lines of conditions that start or end.
resist = "resists"
immed = "immune"
removed = "wears off"
s_wpn_dropped = "drops its weapons."
s_wpn_picked = "picks up its weapons."
s_dead_ = "dies."
s_lost_spl_f = "Forgets the spells %s."
s_ent_eth_plane = "Fades into the ethereal plane."
s_ret_mat_plane = "Returns to the material plane."
s_squeezed = "Squeezed out of an occupied place!"
s_squeezed_dead = "Crushed by what stands in its place!"

-- Ammunition notices after a battle: refilled from the bag, running short, the party short, out.
s_auto_amm = "Ammunition refilled from the party bag."
s_amm_few = "Ammunition is running low."
s_amm_few_pty = "The party bag holds too little ammunition to refill every quiver."
s_amm_out = "Out of ammunition!"

-- Natural weapons and damage-reduction materials.
s_primary = "Primary"
s_secondary = "Secondary"
s_zdr = "Dragon ancestry"
s_mon_adv = "Monster advancement"
s_adam = "adamantine"
s_alsv = "alchemical silver"
s_rare_e0 = "magic"

-- Experience and levels.
s_ecl = "Effective level"
cur_next_xp = "Experience: "
lv_maxed = "Highest level reached"
s_lvup = "Level up"
-- Statistics breakdown (attack, damage, initiative, resistances, hit points): labels of the lines.
not_prof_amr_pnl = "Armour without proficiency"
btl_diff = "Battle difficulty"
s_hp_1_x_lv = "At least 1 hit point per level"

-- Statistics breakdown (abilities, armour class, saves): labels of the lines.
base_v = "Base"
magic_bns = "Magic bonus"
s_abi_dmg = "Ability damage"
s_most_drop_to = "lowest %d"
ac_amr = "Armour"
ac_shd = "Shield"
ac_nac = "Natural armour"
ac_dflc = "Deflection"
nac = "Natural armour"
u_sz = "Size"
s_lv_bns = "Level bonus"
s_anm_cmp = "Animal companion"
s_save_good = "good"
s_save_poor = "poor"
s_epic_bns = "Epic bonus"
s_fami = "Familiar"
s_pc_lv_nd = "Character level"
s_hds_d = "The dice rolled for hit points: one for each level of a class, and the race's own."
def_0 = "Defence"
def_ac = "Armour class"
def_ft = "Fortitude"
def_rf = "Reflex"
def_wl = "Will"
def_cm = "Combat manoeuvre defence"
def_in = "Insight defence"
def_sm = "Sense motive"
def_tc = "Touch armour class"
def_fc = "Flat-footed armour class"

-- Statistic breakdowns: labels of the lines that explain attack, defence, speed and hit points.
mod = "modifier"
lv = { n = "Level", a = "lv" }
s_bab_good = "good"
s_bab_avrg = "average"
s_bab_poor = "poor"
s_dire_animal = "Dire animal"
s_hd_x_lv = "%s hit dice (d%d)"
s_hd_max = "%s, first level (d%d)"
s_hd_x_clv = "%s levels (d%d)"
s_hd_x_clv2 = "%s, further levels (d%d)"
masterwork = "Masterwork"
not_prof = "Not proficient"
s_nwpn_sec = "Secondary natural weapon"
s_bow_mg = "Spell-strung"
s_synergy = "Synergy"
s_eqpts = "Equipment"
no_move = "Cannot move"
burden = "Burden"
racial_trait = "Racial trait"
slow_n_steady = "slow and steady"
s_zdd_def_mov = "Defensive stance"
half_spd = "Half speed"
slow = "Slowed"
s_btl_val = "Battle"
-- Damage against a unit: the bounced-damage mark before the log line.
s_bounce = "Bounced"
-- Condition rounds and grips: a power taking effect, the attempt to break a grip, a save that
-- leaves condition 63 in place.
take_effect = "takes effect"
break_grap = "Tries to break the grip"
continued_log = "The spell holds"
-- Power queries: the amount box of a healing pool and the rounds box of an action.
s_heal_hp = "Heal"
s_heal_pts_left = "Points left"
s_set_rounds_ = "How many rounds?"
-- Skills: information and breakdown texts.
s_key_abi = "Key ability"
s_cls_skl_of = "Class skill of"
s_special = "Special"
s_synergy_f = "5 or more ranks in %s give +2 to %s."
s_rel_bnss = "Related bonuses"
s_unlearned = "Not learned"
total_qty = "Total"
s_qty_buy = "learned with ranks"
s_qty_init = "known from the start"
s_skl_rk = "Skill total"
-- Attack breakdown: lines of the attack and damage texts of attack records.
s_bab_atk = "Extra attack"
tw = "Two weapons"
pnl_v = "penalty"
main_hand = "main hand"
off_hand = "off hand"
off_light = "Light off-hand weapon"
th = "two hands"
s_nwpn_1_p = "single natural weapon"
s_bow_cs = "Composite"
avg = "Average"
s_tier = ", by tier"
-- Level development: the party's level-up command.
s_lv_up_x = "Raise the chosen characters to level"
-- Companions, summons and forms: the description of a companion or monster and its choice lists.
s_elm_cmp = "Elemental companion"
s_base_stats = "Base statistics"
s_edl_req = "Companion level needed"
s_hds = "Hit dice"
s_nwpns = "Natural weapons"
s_anm_cmp_adjs = "Companion adjustments"
s_edl = "Companion level"
s_elm_cmp_bns = "Elemental companion bonuses"
s_arc_lv = "Arcane level"
s_ac_bns = "Armour bonus"
s_abis_bns = "Ability bonus"
s_sel_anm_cmp = "Choose an animal companion"
-- Party skill checks.
s_pty_no_skl_f = "Nobody in the party has %s."
s_u_aid_chk_f = "%s tries to help: %s %s"
s_aid_chk_bns = "+2 to the check"
-- Traps going off.
s_s_tgred = "%s goes off!"
s_rng_hand = "out of reach"
s_s_auto_rsted = "%s resets itself."
s_s_ineffective = "%s is spent."
s_matk_s = "The trap strikes at %s"
s_ratk_s = "The trap shoots at %s"
s_mtouch_atk_s = "The trap lunges at %s"
s_rtouch_atk_s = "The trap sprays %s"
s_s_do_s_save = "%s makes a %s save"
s_avoided_trap = "and avoids the trap."
s_s_unharmed = "and is unharmed (%s)."
s_dmg_halved = "and takes half damage."
s_fell_into_pit = "and falls into the pit."
s_only_pct_dmg = "%s: only %d%% of the damage."
s_s_dmg_halved = "%s: the damage is halved."
-- Lasting areas and battlefield objects.
done_log = "done."
area_gone_log = "%s fades away."
cleared = "cleared"
s_x_disappeared = "%s disappears."
s_x_moved = "%s drifts elsewhere."
-- Battlefield light: the level names, the map tooltip and the light panel.
s_lit_0 = "Dark"
s_lit_1 = "Bright light"
s_lit_2 = "Dim light"
s_lit_3 = "Faint light"
s_lit_unkn = "Not in sight"
s_bf_lit = "Battlefield light"
s_darkvision = "Darkvision"
explored = "Explored"
s_spl_k = "Magical darkness"
s_vision_and_light = "Vision and light"
s_vision_and_light_d = "Each side sees by the light of the battlefield, the lights its units carry and the light spells on the field. A target in dim light is missed one time in five; in faint light or darkness one time in two. Darkvision sees without light; low-light vision sees faint light as dim and dim as bright."
-- Round loop: the battle's first log line, the round header (the coloured round number) and the
-- mark of a turn start's log line.
btl_beg_log = "The battle begins."
round_log = "Round %s"
s_turn_beg = "turn begins"

-- Battle movement: a flyer that has nowhere to land.
s_cant_fly_to = "Cannot land there."

-- Item names: chests, locks and the words of assembled names.
s_lock_15 = "very simple lock"
s_lock_20 = "simple lock"
s_lock_25 = "average lock"
s_lock_30 = "good lock"
s_lock_40 = "superior lock"
s_locked = "Locked"
s_locked2 = "Locked"
s_unlocked2 = "Unlocked"
s_bag_heavy = "Full"
s_edged = "Edged"
s_small = "Small"
s_spl_itm_f = "{itm_name} of {spl_name} {bns}"
-- Item card: weapon properties and restrictions with their explanations.
not_prof_nd = "Attacks with a weapon, or checks in armour, that the wearer is not trained for take a penalty."
s_drd_ban = "Forbidden metal"
s_drd_ban_nd = "A wildspeaker loses the bond with the wild while wearing metal armour or carrying a metal shield."
s_h4_wpn = "Double weapon"
s_h4_wpn_nd = "Either end can strike; fought with two weapons, the off end counts as light."
s_thrown_wpn = "Thrown weapon"
s_thrown_wpn_nd = "Can be thrown at a foe within its range."
s_fly_back = "Returning"
s_fly_back_nd = "An enhanced thrown weapon flies back to the hand that threw it."
s_bow_cs_nd = "Built to add the archer's strength bonus to its damage."
s_bow_mg_nd = "Its string is strung with a spell: arrows shot from it count as magic."

-- Rolls and checks in the battle log.
s_crit = "Critical hit"
hit = "hit"
s_crit_cfm = "Confirming the critical hit:"
s_tk_10 = " (taking 10)"
s_tk_20 = " (taking 20)"
s_chk_f = "%s check: %s%s"
s_u_chk_f = "%s, %s: %s%s"
chk = "check"
roll = "roll"
s_save_throw_f = "%s save"
true_hit = "true hit"
s_dc_a = "DC "

-- Why a unit is not a valid target of an action.
invalid_tgt = "Not a valid target"
s_too_high_lv = "Its level is too high for this"
s_no_int = "It has no mind to work on"
s_imm_fear = "It cannot be frightened"
s_unhurt = "It is not hurt"
s_treated = "Its wounds have already been treated"

-- Battle difficulty presets, by number (1 custom .. 7 nightmare).
btl_diffs = {
  [1] = { n = "Custom", d = "Settings chosen one by one." },
  [2] = { n = "Relaxed", d = "Little damage taken, misses build up an attack bonus, weaker enemies." },
  [3] = { n = "Easy", d = "Less damage taken and a bonus after misses; enemies never strike critically." },
  [4] = { n = "Moderate", d = "Somewhat less damage taken; solo monsters resist instant kills." },
  [5] = { n = "Core", d = "The rules as they stand." },
  [6] = { n = "Hard", d = "More damage taken; enemies attack and defend better." },
  [7] = { n = "Nightmare", d = "Double damage taken, stronger enemies at their best planning." },
}
-- Words of the action announcement and of an action that reached nothing.
cast = "uses"
s_performs = "performs"
unknown_res = "Result unknown"
s_no_anomaly = "No anomaly found"
-- Running from a fight.
s_flee = "Flee"
s_more = "More"
flee_cfm = "Run from this fight?"
flee_cfm_lose = "The bout counts as lost, and a lost bout costs gold, even when the party has too little."
flee_cfm_chase = "The enemy can still catch up with"
flee_cfm_safe = "No enemy is close enough to give chase."
flee_msg_ok = "The party got away."
flee_msg_lose = "Nobody escaped the chase."
flee_msg_chase = "The chase"
-- Simple actions: weapon swap, waiting, the stance of ending the turn, ending one's own conditions;
-- the knock-back effects by number (1 one square, 2 one square and down, 3 two squares and down).
cur_wpn = "Already in hand"
swp_wpn = "changes weapons"
do_wait = "waits"
do_def = "takes a defensive stance"
do_def_full = "takes a full defensive stance"
do_def_0 = "ends the turn"
s_ends = "ends"
s_end = "end"
s_dismisses = "dismisses"
s_dismiss = "dismiss"
effs = {
  [1] = { n = "Knock-back", d = "Pushed back one square." },
  [2] = { n = "Bowl over", d = "Pushed back one square and knocked down." },
  [3] = { n = "Hurl back", d = "Pushed back two squares and knocked down." },
}

-- Counter attacks and concentration in battle.
tgr_ca = "strikes back"
no_tgr_ca = "no counter attack"
ca = "Counter!"
s_lost_spl = ", the spell is lost"
s_cst_def = "Casting defensively"

-- Roll modifiers: the circumstance labels (by index), the breakdown headings and the labels of the
-- by-action modifiers; damage and healing lines of the log.
cirs = {
  [0] = { k = "cir_0", n = "" },
  [1] = { k = "cir_full_atk", n = "Full attack" },
  [2] = { k = "cir_charge", n = "Charging" },
  [3] = { k = "cir_flank", n = "Flanking" },
  [4] = { k = "cir_cvr_2", n = "Partial cover" },
  [5] = { k = "cir_cover", n = "Cover" },
  [6] = { k = "cir_scover", n = "Heavy cover" },
  [7] = { k = "cir_ratk_melee", n = "Shooting into a melee" },
  [8] = { k = "cir_distraction", n = "Distracted by an adjacent foe" },
  [9] = { k = "cir_helpless", n = "Helpless target" },
  [10] = { k = "cir_atk_prone", n = "Prone target" },
  [11] = { k = "cir_ratk_prone", n = "Shooting at a prone target" },
  [12] = { k = "cir_prone_atk", n = "Attacking from the ground" },
}
s_atk_roll_mods = "Attack roll modifiers"
s_dmg_roll_mods = "Damage roll modifiers"
s_concealment = "Concealment"
s_total_concealment = "Total concealment"
s_sz_good = "Larger than the target"
s_sz_bad = "Smaller than the target"
s_anm_int = "Animal wits"
s_non_hum = "Not humanoid"
s_fav_enm = "Favoured enemy"
s_conductive = "Conductive target"
s_out_rng = "out of range"
heal_log = "regains %d hit points."
heal_log_none = "regains no hit points."
dmg_log = "takes %d damage%s."
dmg_log2 = "is struck for %d damage%s."
unhr_log = "Its regeneration stops this round."

-- Resolving a hit: miss chance, spell resistance, caught missiles, banishing, knock-down.
s_miss_chance = "Miss chance"
sr = "Spell resistance"
s_resisted = "Resisted"
s_throw_back = "Catches it to throw it back"
s_banished_h = "Banished home"
s_banished_o = "Banished elsewhere"
tgr_ko = "Knocked down"
no_tgr_ko = "Stays up"

-- Manoeuvres and the preview of orders.
blocked = "Blocked"
s_detect_area = "Reveals what hides within the area."
s_inv_unk_tgt = "Nothing to act on here"
s_heal = "healing"
banished = "banished"
resurrected = "rises again"
ignited = "set ablaze"
transed_to = "turns into"
teleport = "Teleport"
tip_to_ud = "Raise the dead"
clear_web = "Cut the web"
s_earth_glide = "Glide through the earth"
s_used_f = "%s uses %s"
s_detected_aura = "an aura of %s"
resurrect = "Call back"
clear = "Clear"
ignite = "Set alight"
summon = "Summon"
use = "uses"

-- The aura a detection spell found, with its alignment.
-- Summons: the verb of a summoning, the dismissal of a creature, a body turned into another, and a
-- creature destroyed outright.
s_destroyed = "Destroyed!"
-- Labels of the worn-item bonus lines.
ac_rng = "Armour class against missiles"
save = "Saving throws"
luck = "Luck"
dr = "Damage reduction"
er = "Energy resistance"
hr = "Regeneration"
auto_heal1 = "Healing when badly hurt"
auto_heal2 = "Healing near death"
be_heal = "Healing received"
to_heal = "Healing given"
ctr_atk = "Counter attack"
elm_dmg = "Elemental damage"
pe_dmg = "Positive energy damage"
ne_dmg = "Negative energy damage"
pwr_haste_n = "Quickened powers"
unsr = "Spell penetration"
-- Battle scene: tool bar, configuration menu and notices.
s_act_grp_now = "Actions of the current unit"
s_act_grp_now_d = "Every action the unit whose turn it is can take now, by group."
s_btl_log_nd = "Battle log"
s_auto_btls = "Automatic battle"
s_auto_btls_d = "The units of your side fight on their own."
s_btl_busy = "The battle plays on..."
s_loc_cur_u = "Show the current unit"
s_sys_menu = "Game menu"
s_sys_menu_d = "The rules, the settings, the guide and the battle records; outside a battle also the way back to the main menu, and in the adventure saving and loading."
s_scene_cfg = "Display settings"
s_scene_cfg_d = "Choose what this screen shows and what it hides."
s_flee_d = "Try to leave the battle. Whoever cannot get away stays behind."
set_tile_sz = "Tile size"
info_disp = "Information shown"
s_tip_rb = "Tooltips in the lower corner"
show_grid = "Grid"
s_show_precise_lit = "Precise light levels"
show_bf_pnl_r = "Side panel"
show_bf_us_bar = "Unit list"
spell_materials = "Spell materials"
unseen_act_log = "%s acts out of sight."
s_ao_cfm = "This move provokes attacks of opportunity. Go on?"

-- Level-up choices and ability groups.
s_sel_fav_wpn = "Choose a favoured weapon"
s_nwpns_d = "Your claws, bite and other natural weapons."
s_sel_new_fav_enm = "Choose a new favoured enemy"
s_sel_old_fav_enm = "Choose a favoured enemy to hunt better"
s_bns_feats = "Choose a bonus feat"
s_sel_cbt_cls = "Choose a fighting class"
s_sel_arcane_cls = "Choose the arcane class to advance"
s_sel_divine_cls = "Choose the divine class to advance"
s_sel_cst_cls = "Choose the spellcasting class to advance"
s_drg_anc = "Dragon ancestry"
s_zdr_spls = "Class for the bonus spells"
s_zdr_spls_nd = "The bonus spells of this level are added to the class you choose."
s_elm_cmp_nd = "The element of your companion sets its damage and resistance."
phy_abis = "Physical abilities"
psy_abis = "Mental abilities"
all_abis = "All abilities"
into_fov_log = "%s comes into view"

-- Feat and spell picker.
sel_feat = "Choose feats"
sel_spl = "Choose spells"
show_all_pwrs = "Show also the feats and spells whose requirements you do not meet yet"
s_pick_hint = "Point at a feat or a spell to read what it does."
-- Action bar: its buttons and slot menu; switched powers.
s_on = "on"
s_off = "off"
s_set_act_tip = "Empty slot. Right-click to put an action or a group here; drag a button here to move it."
set_act = "Set the action"
s_add_act_grps = "Add action groups"
s_add_all_act_grps = "Add all groups"
s_unpack_act_grp = "Unpack the group"
s_del_act_all = "Clear the whole bar"
s_del_act_r = "Clear the rest of the page"
s_del_act = "Clear this slot"
s_act_bar_compact = "Close the gaps"
s_act_bar_compact_d = "Moves every action to the front of the bar, in order, so no empty slots lie between them."
s_del_act_all_cfm = "Remove every action from the bar?"
s_del_act_r_cfm = "Remove the actions from this slot to the end of the page?"

-- Picture picker and record manager.
sel_img_dlg_title = "Choose a picture"
s_def = "Standard"
s_match_face = "Matching the sprites"
s_old = "Older set"
s_mod = "From the mods"
all = "All"
s_new_mk = "New"
cfm_del_sel_item = "Delete the checked entries for good?"
