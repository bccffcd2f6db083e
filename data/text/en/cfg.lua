-- English texts of the options dialog.

-- Pages.
cfg_gfx = "Display"
cfg_sfx = "Sound"
cfg_btl = "Battle"
cfg_adv = "Adventure"
cfg_misc = "Other"

-- Display.
full_screen = "Full screen"
wnd_wxh = "Window size"
cust = "Custom..."
cust_wxh = "Custom window size"
cust_wxh_d = "Type the width and height, for example 1600x900."
err_wxh = "That size cannot be used. Give two even numbers, at least the smallest window size, as width x height."
ui_scale = "Interface scale"
brightness = "Brightness"
lang_s = "Language"
fps_lmt = "Limit the frame rate"
show_fps = "Show the frame rate"
restart_prompt = "Full screen, window size, scale and language take effect when the game starts again."

-- Sound.
music = "Music"
sound = "Sounds"
music_in_bg = "Music in the background"
shuffle_music = "Shuffle the music"
boss_music = "Music for strong foes"
btl_music = "Battle music"

-- Battle.
ao_prompt = "Warn before openings"
show_u_bf_ex = "Unit details on the field"
show_simple_act_tip = "Short action tooltips"
show_all_hits_in_rng = "Mark every target in range"
auto_vp = "Follow the acting unit"
vp_out_only = "Only when it leaves the view"
ani_vp = "Scroll smoothly"
ani_cur_u_mark = "Animate the current unit's mark"
ani_u_idle = "Idle animations"
hp_bar_ani = "Animate hit-point bars"
act_ani = "Action effects"
bf_ani_text = "Floating texts"
mov_ani = "Movement speed"

-- Adventure.
adv_auto_save = "Save automatically"
per_x_days_fmt = "every %d days"

-- Other.
startup_arena = "Start in the arena"
startup_adv2 = "Start in the adventure"
startup_adventure = "Start in the fixed world"
auto_load_ammos = "Load ammunition by itself"
act_desc_final_dmg = "Show the final damage in action texts"
disp_dice = "Show the dice"
disp_sum_dice = "Show dice sums"
show_dnd_ch = "Show the rule chances"
show_itm_desc = "Item descriptions in tooltips"
edge_vp_scroll = "Scroll at the screen edge"
tuts_on = "Tutorial hints"
tuts_rst = "Show the hints again"
tuts_rst_d = "Every tutorial hint will be shown again when its moment comes."
rd20 = "Dice rolls"
rd20_d = "How the twenty-sided die is rolled: plain, or shuffled so that results spread evenly."
