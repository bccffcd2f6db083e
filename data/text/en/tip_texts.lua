-- Texts of the tooltips that explain a link: figure and section titles, funds lines, and the
-- immunity kinds and spell schools.

li_spl_ring = "Spells of circle %d"

s_hp = "Hit points"
s_spd = "Speed"
s_init = "Initiative"


s_abis_d = "What the unit is made of: strength, agility, health, wits, insight and presence."
s_eqpts_d = "What the unit wears and carries ready to hand."
s_abis_base = "Base abilities"
s_skls_trn = "Trained skills"
s_cls_list = "Classes"
s_nwpn_d = "Natural weapons strike without being held and cannot be taken away."
s_hro = "Optional house rule"
s_skl_2s = "Secondary skills"

gold_piece = { n = "Gold", d = "Coins and the worth of what the party carries." }
s_bank_balance = "Bank account"
s_itms_sum_g = "Value of the items"
s_total_assets = "Total assets"

-- Immunity kinds, in the order of their built-in keys.
imxs = {
  [0] = { n = "None", d = "No immunity." },
  [1] = { n = "Magic", d = "Untouched by spells and magical effects." },
  [2] = { n = "Mind", d = "Charms, compulsions and fear find no mind to hold." },
  [3] = { n = "Phantasms", d = "Illusions of the mind do not fool it." },
  [4] = { n = "Precision damage", d = "Sneak attacks find no weak spot." },
  [5] = { n = "Critical hits", d = "A critical hit deals only normal damage." },
  [6] = { n = "Flanking", d = "Cannot be flanked." },
  [7] = { n = "Draining", d = "Life and blood cannot be drained from it." },
  [8] = { n = "Ability damage", d = "Its abilities cannot be damaged or drained." },
  [9] = { n = "Physical ability damage", d = "Strength, dexterity and constitution cannot be damaged." },
  [10] = { n = "Disease", d = "Diseases do not take hold." },
  [11] = { n = "Webs", d = "Webs and entangling strands do not hold it." },
  [12] = { n = "Hardness", d = "Objects shrug off a part of every blow." },
}

-- Spell schools, in the order of their built-in keys.
spl_cats = {
  [0] = { n = "No school", d = "Not a spell of any school." },
  [1] = { n = "Warding", d = "Spells that shield, block and banish." },
  [2] = { n = "Calling", d = "Spells that bring creatures and things from elsewhere." },
  [3] = { n = "Seeing", d = "Spells that reveal what is hidden." },
  [4] = { n = "Charming", d = "Spells that sway minds." },
  [5] = { n = "Forces", d = "Spells of raw energy: fire, frost and lightning." },
  [6] = { n = "Glamour", d = "Spells that deceive the senses." },
  [7] = { n = "Grave arts", d = "Spells of life and death." },
  [8] = { n = "Shaping", d = "Spells that change what things are." },
  [9] = { n = "Common arts", d = "Spells every caster shares." },
}
