-- English texts of the character creation and level-up dialog.

-- Titles of the three kinds of the dialog (the level-up one is "s_lvup").
mk_pc = "Create a character"
s_relv = "Retrain the character"
s_relv_cfm = "Retrain this character from the first level for %s? Everything it learned is chosen again."

-- The steps: the tab icons' tooltips.
s_bld = { n = "Build", d = "Choose a ready-made build, or decide everything yourself." }
s_race = { n = "Race", d = "Choose the people the character comes from." }
s_cls = { n = "Class", d = "Choose the class that gains this level." }
s_abis = { n = "Abilities", d = "Spend points on the six ability scores." }
s_spls = { n = "Spells", d = "Choose the spells this level teaches." }
s_skls = { n = "Skills", d = "Ranks in trained know-how, bought with each level's skill points." }
s_lvup_misc = { n = "Name and looks", d = "Name the character, pick a face and an outlook." }
chg_avatar = "Choose another battle picture"
chg_portait = "Choose another portrait"
s_lvup_done = { n = "Result", d = "Everything decided: look it over and finish." }

-- Navigation.
s_start_over = { n = "Start over", d = "Throw away every choice and begin again from the first step." }
s_prev_step = { n = "Back", d = "Return to the step before, undoing what was chosen since." }
s_next_step = { n = "Next", d = "Keep these choices and go on to the next step." }
s_done = { n = "Done", d = "Finish: the character takes everything shown here." }
s_end_res = "The character as it will be"

-- Page captions.
creation_mode = "How do you want to make the character?"
s_u_blds = "Ready-made builds"
sel_race = "Choose a race"
sel_race_bns = "Where does the race's bonus go?"
sel_cls = "Choose a class"
s_core_clss = { n = "Basic classes", d = "Classes anyone may take from the first level." }
s_adv_clss = { n = "Advanced classes", d = "Classes for the experienced: open at a level-up once their requirements are met." }
decide_abi = "Decide the ability scores"
s_rst = { n = "Reset", d = "Every score back to the lowest, all points to spend again." }
s_abis_preset = "Ability preset"
s_powerful = "Powerful"
s_balanced = "Balanced"
_G["s_more..."] = { n = "More...", d = "Choose from every preset." }
pts_left = { n = "Points left", d = "Raising a score costs 1 point below 14, 2 at 14 and 15, 3 from 16." }
s_u_aln = { n = "Outlook", d = "What the character holds to.", b = "Some classes accept only some outlooks." }
s_skl_grp_spc = { n = "Special skills", d = "Skills that rest on no single ability." }
bld_cust = { n = "Custom character", d = "Decide race, class, ability scores, skills and feats yourself, step by step." }

-- The skills list of the party, the skill users and the skill services.
s_max_skl_lv_pc = "Best in the party at this skill"
s_skl_usr = "Makes the check"
s_skl_adr = "Aids the check"
s_no_ok_pcs = "No character of the party can take this service."
s_add_pcs_skl_cfm = "Teach %s to the chosen characters for %s?"
s_add_pc_skl_done = "%s has learned %s."
s_rst_pcs_skls_cfm = "Retrain the skills of the chosen characters for %s? Every rank bought comes back as skill points."
s_rst_pc_skls_cfm = "Retrain this character's skills for %s? Every rank bought comes back as skill points."
s_rst_pc_skls_done = "%s has retrained its skills."
