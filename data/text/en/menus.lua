-- English texts of the main menu and the ways into an adventure.

-- Main menu buttons; each "_d" text is the button's tooltip.
btn_adv = "Adventure"
btn_adv_d = "Set out into the world: continue, start quickly, begin anew or load a saved game."
btn_arena = "Arena"
btn_arena_d = "Fight a run of battles with a party of your own making."
btn_credits = "Credits"
btn_credits_d = "Who made this game and what it is built with."
btn_exit = "Exit"
btn_exit_d = "Close the game. Your settings are kept."
-- Buttons whose tooltip is a text key with the ending "_nd": the key's text is the heading and
-- its "_d" text the body.
s_cfg_d = "Change the display, sound and game settings."
s_wiki_a = "Guide"
s_wiki = "Guide"
s_wiki_d = "Read the guide to the rules and the game."

-- The adventure popup: the four ways in, for the generated world and for the fixed world.
continue_adventure = "Continue"
quick_start = "Quick start"
new_adventure = "New adventure"
s_load_adv = "Load a game"
s_old_ver = "Fixed world"
s_old_ver_d = "The same four ways in, for the hand-made world with its set story."

-- Speed names, from "not set" to the fastest.
spds = {
  { k = "spd_0", n = "Not set" },
  { k = "spd_slowest", n = "Slowest" },
  { k = "spd_slower", n = "Slower" },
  { k = "spd_slow", n = "Slow" },
  { k = "spd_norm", n = "Normal" },
  { k = "spd_fast", n = "Fast" },
  { k = "spd_faster", n = "Faster" },
  { k = "spd_fastest", n = "Fastest" },
}

-- Battle difficulty dialog: the settings one by one; "_d" texts are the help icons' tooltip bodies.
plyr_take_dmg = "Damage your party takes (%)"
plyr_miss_bns = "Bonus after a miss"
plyr_miss_bns_d = "Each miss of your party adds this much to its next attack rolls, until an attack hits."
plyr_atk_mod = "Your party's attack"
plyr_def_mod = "Your party's defences"
enmy_atk_mod = "Enemy attack"
enmy_def_mod = "Enemy defences"
enmy_ai = "Enemy tactics"
default_s = "Default"
plyr_no_ch = "Your party makes no critical hits"
enmy_no_ch = "Enemies make no critical hits"
s_elit_imm_seckill = "Elite monsters resist instant kills"
s_solo_imm_seckill = "Solo monsters resist instant kills"
s_mon_adv_wpns = "Monsters may carry enchanted weapons"
s_mon_adv_amrs = "Monsters may wear enchanted armour and shields"
s_mon_adv_wonds = "Monsters may carry wondrous items"

-- New-adventure set-up: pages, sections and rows.
adv_cfg = "Adventure settings"
cfg_wld = "World"
cfg_town = "Towns"
game_diff = "Difficulty"
cfg_others = "Other settings"
cfg_rd = "Chance"
pc_lv_max = "Level cap"
lv_fmt = "Level %d"
pc_lv_post_std = "20 (the usual heroes)"
pc_lv_post_epic = "30 (epic heroes)"
s_unlimited = "Unlimited"
pc_lv_up_spd = "Levelling speed"
s_cfg_mob_pty_sz = "Monster party size"
s_cfg_mob_pty_sz_d = "How many monsters a wandering group holds. At 0 it follows the size of your party."
s_base_on_my_pty = "As large as my party"
minion_max = "Most minions in a battle"
mat_on = "Spells use up their materials"
spell_materials_d = "Some spells need a material that the casting uses up; without this rule they need nothing."
s_wld_cfg = "World to make"
s_wld_sz = "World size"
wild_mob_density = "Wandering monsters"
qst_mob_rate = "Quest monsters"
wld_seed = "World seed"
wld_seed_d = "The same seed makes the same world. Type a number or any word."
wild_pcs = "Adventurers for hire"
wild_pc_cust_pct = "Adventurers with their own builds"
wild_pc_keep_xp = "Adventurers keep their experience"
-- System menu: items, their tooltips and the questions asked before leaving or loading.
s_back_main = "Main menu"
s_back_main_d = "Leave to the main menu."
btl_diff_d = "How hard the battles are: the foes' strength and the rules that favour your party."
adv_cfg_d = "The settings this adventure was made with."
save_quit = "Save and quit"
s_save = "Save"
s_load = "Load"
quick_save = "Quick save"
quick_load = "Quick load"
save_lost_cfm = "Leave to the main menu? What happened since the last save is lost."
save_quit_cfm = "Save the game and quit?"
quick_save_cfm = "Save the game into the automatic slot?"
quick_load_cfm = "Load the last save? What happened since then is lost."
-- Saving the adventure: the notice while it is written, and when it is done.
s_saving = "Saving..."
game_saved = "Game saved."
-- Quest monster rates 1 to 6.
lmhs = {
  [0] = { k = "lmh_0", n = "Not set" },
  [1] = { k = "lmh_none", n = "None" },
  [2] = { k = "lmh_lowest", n = "Lowest" },
  [3] = { k = "lmh_low", n = "Low" },
  [4] = { k = "lmh_medium", n = "Medium" },
  [5] = { k = "lmh_high", n = "High" },
  [6] = { k = "lmh_highest", n = "Highest" },
  [7] = { k = "lmh_full", n = "Full" },
}
-- Game difficulties 1 to 4.
game_diffs = {
  [1] = { n = "Explorer", d = "Small encounters and a gentle battle difficulty. Fallen companions can be raised in town." },
  [2] = { n = "Classic", d = "Encounters and battles as the rules intend." },
  [3] = { n = "Hardened", d = "Large encounters at core battle difficulty." },
  [4] = { n = "Relentless", d = "The largest encounters; a lost game deletes its save." },
}

-- The end of an adventure whose party has fallen, and the start of one.
game_over = "Game over"
game_over_msg = "Your party has fallen. Its tale ends here; the main menu awaits a new one."
can_load_save = "The saved game cannot be loaded."
s_mk_wld = "Making the world"
s_mk_wld_time = "Raising mountains, carving rivers and founding towns. This takes a moment."
s_mk_wld_done = "The world is ready."

-- The load and save dialog: its caption, buttons, markers, the entry's tooltips and questions.
s_save_adv = "Save the game"
s_del = "Delete"
s_mod_desc = "Edit the description"
s_opn_dir = "Open the folder"
s_newest_save = "Saved last"
s_newest_load = "Being played"
adventure_days = "Days on the road"
adventure_days_d = "How many days this adventure has lasted."
pty_name = "Party name"
s_adv_save = "Adventure"
s_desc_of_save = "Description of the save"
s_del_adv_sub_cfm = "Delete this save of adventure #%d?"
s_del_adv_main_cfm = "Delete adventure #%d?"
s_del_adv_all_subs_cfm = "Delete adventure #%d with every one of its saves?"
s_field = "in the field"
_s_0_yes = "Yes"
_s_0_no = "No"
