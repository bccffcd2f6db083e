-- Fiches d'objets, traits, lignes d'attaque et menu des actions de combat.

rare_lv_unique = "Unique"
infinity_c = { n = "Sans limite", a = "aucun" }
spd_pnl = { n = "Malus de vitesse", a = "vitesse" }
max_dex_bns = { n = "Bonus de Dextérité maximal", a = "Dex max." }
amr_chk_pnl = { n = "Malus d'armure aux tests", a = "tests" }
spl_fail_rate = { n = "Échec des sorts profanes", a = "échec des sorts" }
ac = { n = "Classe d'armure", a = "CA" }
s_nwpn = "Armes naturelles"
used_by = "Pour"
s_uses = "utilisations"
reqs = "Réservé à"
xbns_note = "Deux objets portés qui donnent un bonus du même genre ne s'additionnent pas : seul le plus fort compte."
num_desc_few = "Quelques"
num_desc_some = "Plusieurs"
num_desc_pack = "Une meute de"

s_more_opts = "Autres options"
s_expand_menus = "Déplier dans le menu"
s_show_menus = "Afficher dans le menu"
s_def_acts = "Actions par défaut"
s_def_act = "Action par défaut"
s_cbt_opts = "Options de combat"
s_fgt_def = "Combat sur la défensive"
s_fgt_def_d = "Les attaques prennent -4, la classe d'armure gagne +2 jusqu'au tour suivant."
s_cst_def_d = "Un sort lancé au contact d'un ennemi ne provoque pas d'attaque, mais demande un test de concentration."
s_cbt_exp = "Expertise du combat"
s_cbt_exp_d = "Échange du bonus d'attaque contre de la classe d'armure, jusqu'au bonus de base."
s_tgr_lmt = "Limiter les pouvoirs déclenchés"
s_tgr_lmt_d = "Les pouvoirs qui se déclenchent seuls ne le font qu'une fois par round."
s_hooded_lantern = "Lanterne ouverte"
s_hooded_lantern_d = "Ouverte, la lanterne éclaire autour du porteur ; fermée, elle le cache dans le noir."
sel_wpn_grp = "Jeu d'armes"
sel_rng_wpn = "Arme à distance"
sel_amm = "Munitions"
s_auto_btl = "Combat automatique"
s_lv_x_spls = "Sorts par niveau"

reputation = "Réputation"
reputation_nd = "Ce que l'on sait du groupe et la confiance qu'on lui fait. Certaines portes ne s'ouvrent qu'à un bon nom."

imm = "Immunisé contre"
imm_d = "Aucun dégât de ces genres n'atteint la créature."
res = "Résiste à"
res_nd = "Ne subit que la moitié des dégâts de ces genres."
aff = "Se nourrit de"
aff_nd = "Les dégâts de ces genres la soignent au lieu de la blesser."
vul = "Vulnérable à"
vul_nd = "Subit le double des dégâts de ces genres."
s_res = "résistance"
s_res_ene = "Résistance à l'énergie"
s_res_ene_d = "Autant de dégâts de cette énergie sont ignorés à chaque coup."
s_dr = "Réduction des dégâts"
s_dr_d = "Autant de dégâts sont ignorés à chaque coup d'arme, sauf si l'arme la surmonte."
s_miss_chance_d = "Les attaques contre la créature échouent aussi souvent, quel que soit le jet."
unr = { n = "Surmontée par", d = "Les armes de ces genres ignorent la réduction." }
er_d = "Les dégâts d'énergie de tous genres sont réduits d'autant."
ac_rng_d = "S'ajoute à la classe d'armure contre les attaques à distance."
bounce_p = { n = "Renvoie les sorts", d = "Une part des dégâts du sort revient à son lanceur." }
bounce_f = { n = "Renvoie les coups", d = "Une part des dégâts au contact revient à l'attaquant." }
ctr_atk_d = "Chance de riposter contre un attaquant au contact."
auto_sum = { n = "Appelle de l'aide", d = "Invoque seule des alliés une fois par combat." }
hr_d = "Points de vie regagnés au début de chaque tour."
auto_heal1_d = "Points de vie regagnés sous la moitié."
auto_heal2_d = "Points de vie regagnés près de la mort."
be_heal_d = "S'ajoute à chaque soin reçu."
to_heal_d = "S'ajoute à chaque soin donné."
elm_dmg_d = "S'ajoute à chaque dégât élémentaire infligé."
pe_dmg_d = "S'ajoute à chaque dégât d'énergie positive infligé."
ne_dmg_d = "S'ajoute à chaque dégât d'énergie négative infligé."
tr = { n = "Résistance au renvoi", d = "S'ajoute au niveau contre le renvoi." }
s_sr_nd = "Un sort doit la battre par le jet de son lanceur pour affecter la créature."
s_unsr_nd = "S'ajoute aux jets de la créature contre la résistance à la magie."
spl_fail = { n = "Échec des sorts", d = "Chance qu'un sort à gestes échoue en armure." }
s_fami_d = "Un familier partage les sens de son maître et lui donne un petit bonus."
s_drg_anc_d = "La lignée de dragon dans le sang de la créature choisit son souffle et sa résistance."

s_full_atk = "Attaque à outrance"
s_full_atk_d = "Une attaque à outrance : toutes les attaques de l'unité ce round."
ammo = "Munitions"
rate = "menace"
base_dmg = "dégâts de base"
s_undr = "Surmonte"
atk_tm = "Attaque de contact au corps à corps"
atk_tr = "Attaque de contact à distance"
atk_cm = "Attaque de manœuvre"
tmp_hp = "Points de vie temporaires"
cur_hp = "Points de vie"
max_hp = "Points de vie maximaux"
