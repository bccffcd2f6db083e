-- Adventure events of the generated world: what may happen when the party enters a town, and the
-- texts of their choices and outcomes. Number keys of an event hold the text of that choice.

-- Spells that answer an event's call for magic (choice -4), and the power items holding them (-5).
_ae_spls = { 126, 482 }

_adv_evts_db = {
  [1] = {
    n = "A {stuck|broken-down} wagon",
    d = "Just inside the gate a merchant's wagon sits axle-deep in mud. [rd_npc], its owner, begs for a hand before the market closes.",
    d1 = "The wagon rolls free and the merchant presses a purse into your hands.",
    d0 = "The wheel splinters; the merchant curses his luck and yours.",
    time = 102, flags = 2,
    acts = { 5, 27, 1, 21, 17, 3, -3 },
    [5] = "Lift the wheel out of the rut ([use_x_skl])",
    [27] = "Heave together on the tail-board",
    [17] = "[use_x_skl]: talk the crowd into helping",
    [-3] = "Put your shoulder to it",
    [-1] = "Leave the merchant to his mud",
  },
  [2] = {
    n = "Toll at the gate",
    d = "A band of hard men has taken the gate and asks a toll of every traveller. Their leader fingers a box marked with a [rd_chest_trap].",
    d1 = "The band scatters and leaves its takings behind.",
    d0 = "They take what they can grab before the watch arrives.",
    time = 101, lost = 50, g = 150, xp = 120,
    acts = { 20, 24, 17, -21 },
    mons = { 1, 3 },
    [20] = "Stare them down",
    [-21] = "Let a cutpurse lift the toll box",
    [-2] = "Draw steel",
    [-1] = "Pay what they ask and walk on",
  },
  [3] = {
    n = "An envoy from afar",
    d = "An envoy speaking only [rd_rare_lan] and a trade tongue is lost in the square. {She|He} looks for someone to guide the way to the governor.",
    d1 = "The envoy thanks you warmly and leaves you a token of goodwill.",
    d0 = "The envoy walks off, none the wiser.",
    time = 203, xp = 150, itm = 50,
    acts = { 11, 28, 39, -9, -10, -11, -20 },
    [39] = "Greet the envoy with a song ([use_x_skl])",
    [-9] = "Speak to the envoy in [lan]",
    [-1] = "Point vaguely up the hill",
  },
  [4] = {
    n = "Fever in the lower town",
    d = "A fever has struck the lower town. The healers ask for help and for a share of the cost of their herbs.",
    d1 = "The fever breaks by morning. The town will not forget it.",
    d0 = "Despite your efforts the fever runs its course.",
    time = 104, fee = 100, g = 0, xp = 200, itm1 = 50,
    acts = { 14, 15, -4, -5 },
    [15] = "Brew a remedy from the herbs ([use_x_skl])",
    [-4] = "Cast a healing spell",
    [-5] = "Hand out a healing potion",
  },
}

-- Choices and outcomes.
s_no_do = "Walk away"
s_use_str = "Use brute strength"
s_use_x_skl = "Use %s"
s_lan_cs = "Language"
s_rac_cs = "Race"
s_cls_cs = "Class"
s_spellcasting = "Spellcasting"
s_spellcasting_d = "Casting a spell that suits the moment."
s_est_tm_csm = "Estimated time"
s_atl_tm_csm = "Time taken"
s_lost = "Lost"
rewards = "Rewards"
s_used_x = "used %s"
