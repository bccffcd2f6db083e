-- English texts of the tale and tutorial windows and the house-rule dialog.

-- Page buttons of the illustrated texts.
s_prev_pg = "Previous page"
s_next_pg = "Next page"

-- House-rule dialog: the bulk buttons and the changes left in a running game.
s_hr_omr = "Defaults"
s_hr_omr_d = "Mark the rules that a new game starts with. Nothing changes until you confirm."
s_hr_ogl = "Clear"
s_hr_ogl_d = "Remove every mark. Nothing changes until you confirm."
s_hr_rst = "Revert"
s_hr_rst_d = "Put the marks back as the rules stand now."
s_mods_left = "Changes left"
s_mods_left_d = "How many more times the house rules may be changed in this game. Each confirmed edit uses one."

-- Tutorial window.
s_tuts = "Tutorial"
tuts_no_show = "Do not show tutorials again"
tuts_no_show_d = "Switch the tutorial hints off. The settings can switch them on again."

-- Tutorial topics: the title before "|", the pages split at form feeds ("\f").
s_tut_wld_mov = "Travelling|Click a place on the world map to walk there. The party follows roads where it can, " ..
  "and every step takes time.\fTowns, camps and ruins show their name when the mouse rests on them. " ..
  "Click one to enter it."
s_tut_sup = "Supplies|The party eats supplies as it travels. When they run out, the members grow weak.\f" ..
  "Buy supplies at a town market before a long journey."
s_tut_spl_mat = "Spell materials|Casters use spell materials when they prepare powers after a rest.\f" ..
  "A market sells them; keep a stock of ten or more."
s_tut_rep = "Reputation|People have heard of your deeds. A good name opens doors: better prices, " ..
  "guild work and companions who want to join."
s_tut_combat = "Battle|Each unit acts in turn. Move by clicking a lit cell, attack by clicking an enemy.\f" ..
  "The bar at the bottom holds the unit's actions and powers; the mouse over a button tells what it does.\f" ..
  "When every enemy is down or has fled, the battle is won."
s_tut_cast_spl = "Casting powers|A caster's prepared powers sit on the action bar. Choose one, then its target.\f" ..
  "A power that is used up returns after the next rest."
s_tut_ao = "Openings|Leaving a cell next to an enemy, or casting beside one, gives it a free attack.\f" ..
  "Step away carefully, or deal with the threat first."
s_tut_cir_charge = "Charging|A unit that moves in a straight line and attacks at the end hits harder, " ..
  "but is easier to hit until its next turn."
s_tut_cir_flanking = "Flanking|Two allies on opposite sides of an enemy both hit it more easily.\f" ..
  "Move a second fighter behind the foe your first one is fighting."
s_tut_cir_cover = "Cover|Walls, trees and other units between an archer and its target make the shot harder.\f" ..
  "Stand behind something when enemies shoot at you."
s_tut_cir_distracted = "Distraction|A unit that is threatened by several enemies defends itself less well.\f" ..
  "Surround the strongest foe; keep your own casters out of the crowd."
s_tut_hard_terr = "Hard ground|Rubble, water and thick growth cost twice the movement.\f" ..
  "The cells the unit can still reach are lit when it is chosen."
s_tut_arena = "The arena|Pick an encounter from the list and fight it. Every win brings gold; the first win over an encounter may bring glory too.\f" ..
  "Between fights, spend your gold in the shops and rest your party."
s_tut_glory = "Glory|Glory points buy upgrades for the arena: better shops, stronger recruits, harder waves.\f" ..
  "The upgrade list shows what each one costs."
s_tut_lvup = "New level|A member of the party has gathered enough experience for a new level.\f" ..
  "Open the member's sheet and choose the level-up button to pick the new abilities, skills and powers."
