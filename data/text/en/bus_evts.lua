-- Business events: what may befall a business on its event days. The roll picks an id directly and
-- good standing raises it, so the ids run from the worst events (1) to the best (20).
-- Dice codes: up to 100 a constant; above it count x 100 + sides; negative codes take off.
-- Choices (acts): -1 do nothing, -2 refuse, -3 fight (mons), -4 hire help, -5 pay, -6 invest,
-- -7 pay for protection, -8 raise wages, a skill id: use that skill.

-- Events that a flag-0x20 event sets off besides itself.
_pr_ext_evts = { 1, 6 }

_bus_evts_db = {
  [1] = {
    n = "Fire!",
    d = "A {lamp tipped over|spark leapt from the hearth} after closing and the back room burned before the neighbours put it out.",
    d0 = "The repairs will take time and money.",
    rpr = 60, loss = 20, prf = -4, dur = 2,
  },
  [2] = {
    n = "Raid",
    d = "A gang of {cutthroats|masked thugs} forces the door at night to carry off the takings.",
    d0 = "They get away with the strongbox.",
    d1 = "The staff bar the door and the raiders slink off empty-handed.",
    atk = 1, loss = 50, prf = -3, dur = 1, flags = 0x40,
  },
  [3] = {
    n = "Protection racket",
    d = "Two {broad-shouldered|scarred} men suggest that a business like this needs friends, for a monthly fee.",
    d0 = "Windows get broken and customers stay away.",
    d1 = "The men leave town and do not come back.",
    d2 = "The men nod and move on, for now.",
    acts = { -7, -2, -3, 24 },
    mons = { 1, 3 },
    prf = -2, dur = 3, flags = 0x10,
  },
  [4] = {
    n = "A rival opens",
    d = "A rival opens {across the street|two doors down} and undercuts every price.",
    d0 = "Customers drift to the rival.",
    d1 = "The rival's novelty fades within the week.",
    acts = { -6, -1, 17 },
    prf = -302, dur = 103, p2_prf = -1, p2_dur = 2,
  },
  [5] = {
    n = "Strike",
    d = "The workers down tools and demand better pay{| before the busy season}.",
    d0 = "Work stops, and the trouble spreads.",
    d1 = "The workers go back to their benches.",
    acts = { -8, -4, -1 },
    prf = -5, dur = 1, flags = 0x20,
  },
  [6] = {
    n = "Spoiled stock",
    d = "{Damp|Rats} got into the storeroom and ruined a good part of the stock.",
    d0 = "The ruined goods go on the midden.",
    loss = 30, prf = -2, dur = 1,
  },
  [7] = {
    n = "Tax collector",
    d = "A clerk of the treasury finds an old tax that the business never paid.",
    d0 = "The clerk seizes goods to the value of the tax.",
    d1 = "The clerk closes the ledger, satisfied.",
    d2 = "The clerk leaves with threats of a lawsuit.",
    acts = { -5, 17, -2 },
    loss = 40, prf = -2, dur = 2,
  },
  [8] = {
    n = "Bad rumours",
    d = "Someone spreads word that the goods here are {shoddy|stolen}.",
    d0 = "Fewer customers come each week.",
    d1 = "The source of the rumours is found and silenced.",
    acts = { 28, -1 },
    prf = -2, dur = 3, inc = -1, flags = 0x80,
  },
  [9] = {
    n = "Plague scare",
    d = "A plague scare keeps the town indoors.",
    prf = -6, dur = 2, flags = 0x4,
  },
  [10] = {
    n = "A quiet month",
    d = "Nothing much happens; the days pass {in routine|without news}.",
    flags = 0x2,
  },
  [11] = {
    n = "Guild inspection",
    d = "Inspectors of the crafts guild ask to see the work and the books.",
    d0 = "The inspectors frown but find nothing to punish.",
    d1 = "The inspectors leave impressed.",
    acts = { 25, -1 },
    flags = 0x2,
  },
  [12] = {
    n = "Road works",
    d = "The street outside is dug up for new drains.",
    flags = 0x2,
  },
  [13] = {
    n = "New trade route",
    d = "A caravan master opens a route that passes right by the door.",
    d0 = "Trade picks up.",
    ex_g = 50, prf = 2, dur = 2, flags = 0x1,
  },
  [14] = {
    n = "Festival",
    d = "The {harvest|midsummer} festival fills the streets with buyers.",
    d0 = "The festival crowds spend freely.",
    ex_g = 20, prf = 3, dur = 1, flags = 0x1,
  },
  [15] = {
    n = "Loyal customers",
    d = "A circle of regulars now buys here and nowhere else.",
    d0 = "The regulars keep coming while business is good.",
    prf = 2, dur = 6, flags = 0x9,
  },
  [16] = {
    n = "Famous patron",
    d = "A well-known {noble|bard} praises the business in public.",
    d0 = "The praise will be remembered.",
    prf = 1, dur = -1, flags = 0x41,
  },
  [17] = {
    n = "Investment offer",
    d = "A merchant offers a share in a venture that would bring new customers.",
    d0 = "The venture brings new customers.",
    d2 = "The merchant shrugs and finds another partner.",
    acts = { -6, -2 },
    prf = 4, dur = 3, flags = 0x1,
  },
  [18] = {
    n = "Master at work",
    d = "A master of the trade works here for a season and teaches the staff.",
    d0 = "The staff learn quickly.",
    ex_g = 30, prf = 102, dur = 2, p2_prf = 1, p2_dur = -1, flags = 0x1,
  },
  [19] = {
    n = "Royal charter",
    d = "The crown grants the business a charter to supply the garrison.",
    d0 = "The charter brings steady orders.",
    ex_g = 40, prf = 3, dur = -1, flags = 0x1,
  },
  [20] = {
    n = "Windfall",
    d = "An old debt to the business is repaid {with interest|in full, at last}.",
    d0 = "The coins go straight into the till.",
    ex_g = 100, flags = 0x1,
  },
}

-- Choices, outcomes and effect lines of business events.
s_hire_do = "Hire help"
s_pay_do = "Pay"
s_invs = "Invest"
s_pay_pr = "Pay for protection"
s_pay_inc = "Raise the wages"
s_use_skl = "Use a skill"
s_get_ex_g = "Extra takings: %s"
s_pay_rpr = "Repairs: %s"
s_lost_g_ppt = "Lost: %s"
s_ext_bad = "More trouble follows"
s_no_eff = "No effect on the business"
s_eff_mons = "In effect: month %d of %d"
s_eff_1_mon = "In effect for one month"
s_last_mons = "In effect for %d months now"
s_pmt_prf_mod = "Lasting profit modifier: %s"
s_mon_prf_mod = "Monthly profit modifier: %s"
s_prf_3 = "Good months: %s"
s_evts = "Events"
s_skl_1 = "Business skill"

-- Craft orders of a business.
s_cft_fee = "Fee"
s_mw_pct = "Masterwork chance"
s_ec_pct = "Enchantment chance"
s_dlv_date = "Delivery"
s_ccl_cft = "Cancel the orders"
s_ret_hlf = "Half the fees back"
