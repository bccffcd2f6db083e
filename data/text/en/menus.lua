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
