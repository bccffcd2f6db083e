-- Textes français communs à tout le programme.

-- Ponctuation : espace avant les signes doubles, guillemets français.
_pm_wsp = " "
_pm_cma = ", "
_pm_dot = ". "
_pm_qm = " ? "
_pm_em = " ! "
_pm_col = " : "
_pm_par_b = " ("
_pm_par_e = ")"
_pm_dqm_b = "«"
_pm_dqm_e = "»"

-- Textes communs.
s_none = "Rien"
s_none_d = "Il n'y a rien ici."
s_cfm_post = "Vous pouvez encore changer d'avis."
more_acts = "Autres actions"
s_per_cl = " par niveau de lanceur"
s_per_cl_f = " tous les %d niveaux de lanceur"

-- Personnages : les noms des personnages prêts à jouer qui se traduisent.
pc_name_03 = "Messire Hamon"
pc_name_05 = "Mère Grette"
pc_name_06 = "Osric la Lampe"
pc_name_12 = "Dame Corvina"
pc_name_14 = "Sylla du Bosquet"
pc_name_16 = "Braise"
pc_name_18 = "Nim Doigts-Vifs"
pc_name_19 = "Frère Tam"

-- Les quatre façons de lancer un dé à vingt faces.
rd20s = {
  { k = "rd20_shf_1", n = "Paquet neuf",
    d = "Les nombres de 1 à 20 sont battus comme un paquet de cartes à chaque lancer ; la carte du dessus donne le résultat." },
  { k = "rd20_shf_rd", n = "Paquet, carte au hasard",
    d = "Les nombres de 1 à 20 sont battus à chaque lancer ; une carte tirée n'importe où dans le paquet donne le résultat." },
  { k = "rd20_ns_rd", n = "Carte au hasard",
    d = "Une carte est tirée au hasard parmi les nombres de 1 à 20 rangés dans l'ordre." },
  { k = "rd20_rd", n = "Lancer simple",
    d = "Un seul tirage du générateur décide du nombre." },
}

s_unnamed = "Sans nom"
unknown_creature = "Créature inconnue"
failed = "échec"
succeeded = "réussite"

-- Lignes de classes de la fiche : classe de prédilection et malus d'expérience multiclasse.
s_fav_cls = "classe de prédilection"
s_xcls_xp_pnt = "Malus d'expérience multiclasse"

resist = "résiste"
immed = "immunisé"
removed = "prend fin"
s_wpn_dropped = "lâche ses armes."
s_wpn_picked = "ramasse ses armes."
s_dead_ = "meurt."
s_lost_spl_f = "Oublie les sorts %s."
s_ent_eth_plane = "Passe dans le plan éthéré."
s_ret_mat_plane = "Revient dans le plan matériel."
s_squeezed = "Chassé d'une place occupée !"
s_squeezed_dead = "Écrasé par ce qui occupe sa place !"

-- Munitions après un combat : rechargées depuis le sac, bientôt épuisées, le groupe à court, épuisées.
s_auto_amm = "Munitions rechargées depuis le sac du groupe."
s_amm_few = "Les munitions s'épuisent."
s_amm_few_pty = "Le sac du groupe n'a pas assez de munitions pour remplir chaque carquois."
s_amm_out = "Plus de munitions !"

-- Armes naturelles et matières de réduction des dégâts.
s_primary = "Principale"
s_secondary = "Secondaire"
s_zdr = "Ascendance draconique"
s_mon_adv = "Progression du monstre"
s_adam = "adamantium"
s_alsv = "argent alchimique"
s_rare_e0 = "magie"

-- Expérience et niveaux.
s_ecl = "Niveau effectif"
cur_next_xp = "Expérience : "
lv_maxed = "Niveau le plus haut atteint"
s_lvup = "Monter de niveau"
-- Détail des statistiques (attaque, dégâts, initiative, résistances, points de vie) : libellés des lignes.
not_prof_amr_pnl = "Armure sans maîtrise"
btl_diff = "Difficulté des combats"
s_hp_1_x_lv = "Au moins 1 point de vie par niveau"

-- Détail des statistiques (caractéristiques, classe d'armure, sauvegardes) : libellés des lignes.
base_v = "Base"
magic_bns = "Bonus magique"
s_abi_dmg = "Affaiblissement"
s_most_drop_to = "minimum %d"
ac_amr = "Armure"
ac_shd = "Bouclier"
ac_nac = "Armure naturelle"
ac_dflc = "Parade"
nac = "Armure naturelle"
u_sz = "Taille"
s_lv_bns = "Bonus de niveau"
s_anm_cmp = "Compagnon animal"
s_save_good = "bon"
s_save_poor = "faible"
s_epic_bns = "Bonus épique"
s_fami = "Familier"
s_pc_lv_nd = "Niveau du personnage"
s_hds_d = "Les dés lancés pour les points de vie : un par niveau de classe, plus ceux de la race."
def_0 = "Défense"
def_ac = "Classe d'armure"
def_ft = "Vigueur"
def_rf = "Réflexes"
def_wl = "Volonté"
def_cm = "Défense de manœuvre"
def_in = "Défense d'intuition"
def_sm = "Psychologie"
def_tc = "Classe d'armure de contact"
def_fc = "Classe d'armure pris au dépourvu"

-- Détail des statistiques : libellés des lignes d'attaque, de défense, de vitesse et de points de vie.
mod = "modificateur"
lv = { n = "Niveau", a = "niv" }
s_bab_good = "bonne"
s_bab_avrg = "moyenne"
s_bab_poor = "faible"
s_dire_animal = "Animal sanguinaire"
s_hd_x_lv = "%s, dés de vie (d%d)"
s_hd_max = "%s, premier niveau (d%d)"
s_hd_x_clv = "%s, niveaux (d%d)"
s_hd_x_clv2 = "%s, niveaux suivants (d%d)"
masterwork = "Chef-d'œuvre"
not_prof = "Non formé"
s_nwpn_sec = "Arme naturelle secondaire"
s_bow_mg = "Ensorcelé"
s_synergy = "Synergie"
s_eqpts = "Équipement"
no_move = "Immobile"
burden = "Charge"
racial_trait = "Trait racial"
slow_n_steady = "lent mais sûr"
s_zdd_def_mov = "Posture défensive"
half_spd = "Vitesse réduite de moitié"
slow = "Ralenti"
s_btl_val = "Combat"
-- Dégâts contre une unité : la marque des dégâts renvoyés avant la ligne du journal.
s_bounce = "Renvoyé"
-- Tours des états et prises : un pouvoir qui agit, la tentative de se dégager, un jet qui laisse
-- l'état 63 en place.
take_effect = "agit"
break_grap = "Tente de se dégager"
continued_log = "Le sort persiste"
-- Requêtes de pouvoirs : la boîte de quantité d'une réserve de soins et celle des rounds d'une action.
s_heal_hp = "Soigner"
s_heal_pts_left = "Points restants"
s_set_rounds_ = "Combien de rounds ?"
-- Compétences : textes d'information et de détail.
s_key_abi = "Caractéristique clé"
s_cls_skl_of = "Compétence de classe de"
s_special = "Spécial"
s_synergy_f = "5 degrés ou plus en %s donnent +2 en %s."
s_rel_bnss = "Bonus liés"
s_unlearned = "Non apprise"
total_qty = "Total"
s_qty_buy = "apprises avec des degrés"
s_qty_init = "connues dès le départ"
s_skl_rk = "Total de compétence"
-- Attack breakdown: lines of the attack and damage texts of attack records.
s_bab_atk = "Attaque supplémentaire"
tw = "Deux armes"
pnl_v = "pénalité"
main_hand = "main directrice"
off_hand = "main secondaire"
off_light = "Arme légère en main secondaire"
th = "deux mains"
s_nwpn_1_p = "arme naturelle unique"
s_bow_cs = "Composite"
avg = "Moyenne"
s_tier = ", par palier"
-- Level development: the party's level-up command.
s_lv_up_x = "Monter les personnages choisis au niveau"

-- Boîte à outils : boutons, boîtes standard, défilement et journal des messages.
ok = "OK"
cancel = "Annuler"
close = "Fermer"
back = "Retour"
back_d = "Revenir sans rien changer."
cfm = "Veuillez confirmer"
msg = "Message"
def_input_dlg_title = "Saisir un texte"
s_sel_qty = "Choisir une quantité"
s_hlp = "Aide"
pls_sel = "Veuillez choisir"
chk_all = "Tout cocher ou rien"
atk = "Attaque"
s_cfg = "Réglages"
s_act_bar_pg_tip = "Changer de page de la barre."
s_rd = "Au hasard"
scroll_top = "Défiler jusqu'en haut"
scroll_bottom = "Défiler jusqu'à la fin"
page_up = "Page précédente"
page_down = "Page suivante"
view_log = "Journal des messages"
s_others = "Plus"
copy_log = "Copier le journal"
show_log = "Afficher le journal"
clr_log = "Effacer le journal"
s_bg_alpha = "Opacité du fond des lignes"
s_chars_cpyd = "%d caractères copiés."
s_chars_cpyd_1 = "%d caractère copié."
s_btl_log = "Journal du combat"
s_adv_log = "Journal de l'aventure"
s_btl_log_d = "Afficher le journal du combat."
s_adv_log_d = "Afficher le journal de l'aventure."
xs_ico_none = "<ico=ico/none t=$s_none>"

-- Noms des peuples et objets que les règles attendent.
local function nommer(tbl, id, n, d)
  if tbl and tbl[id] then
    tbl[id].n = n
    tbl[id].d = d
  end
end
nommer(races, 50, "Pierrin", "Peuple trapu de la roche profonde : difficile à renverser, jamais ralenti par sa charge.")
nommer(races, 60, "Lueurin", "Petit peuple aux yeux vifs dont les charmes prennent un peu plus fort.")
nommer(races, 70, "Terrier", "Petit peuple adroit des berges, redoutable avec une pierre lancée.")
nommer(itms, 9010, "Or", "Des pièces du royaume.")
nommer(itms, 9020, "Provisions", "Vivres, eau et bois pour la route.")
nommer(itms, 9030, "Composantes", "Poudres, herbes et babioles que les sorts consomment.")
nommer(itms, 9124, "Crochets", "Quelques crochets fins, chacun bon pour une serrure récalcitrante.")
nommer(itms, 9210, "Jeton de maître-artisan, croissant 1", "Choisissez une arme, une armure ou un ornement des maîtres-artisans ; plus fin à plus haut niveau.")
nommer(itms, 9211, "Jeton de maître-artisan, croissant 2", "Choisissez une arme, une armure ou un ornement des maîtres-artisans ; plus fin à plus haut niveau.")
nommer(itms, 9212, "Jeton de maître-artisan, croissant 3", "Choisissez une arme, une armure ou un ornement des maîtres-artisans ; plus fin à plus haut niveau.")
nommer(itms, 9213, "Jeton d'armurerie, croissant 1", "Choisissez une arme, une armure ou un ornement ; plus fin à plus haut niveau.")
nommer(itms, 9214, "Jeton d'armurerie, croissant 2", "Choisissez une arme, une armure ou un ornement ; plus fin à plus haut niveau.")
nommer(itms, 9215, "Jeton d'armurerie, croissant 3", "Choisissez une arme, une armure ou un ornement ; plus fin à plus haut niveau.")
nommer(itms, 9216, "Caisse d'armurerie scellée, croissante 1", "S'ouvre sur une arme, une armure ou un ornement au hasard ; plus fin à plus haut niveau.")
nommer(itms, 9217, "Caisse d'armurerie scellée, croissante 2", "S'ouvre sur une arme, une armure ou un ornement au hasard ; plus fin à plus haut niveau.")
nommer(itms, 9218, "Caisse d'armurerie scellée, croissante 3", "S'ouvre sur une arme, une armure ou un ornement au hasard ; plus fin à plus haut niveau.")
nommer(itms, 9220, "Jeton de maître-artisan, rang 0", "Choisissez une arme, une armure ou un ornement des maîtres-artisans, de rang 0.")
nommer(itms, 9221, "Jeton de maître-artisan, rang 1", "Choisissez une arme, une armure ou un ornement des maîtres-artisans, de rang 1.")
nommer(itms, 9222, "Jeton de maître-artisan, rang 2", "Choisissez une arme, une armure ou un ornement des maîtres-artisans, de rang 2.")
nommer(itms, 9223, "Jeton de maître-artisan, rang 3", "Choisissez une arme, une armure ou un ornement des maîtres-artisans, de rang 3.")
nommer(itms, 9224, "Jeton de maître-artisan, rang 4", "Choisissez une arme, une armure ou un ornement des maîtres-artisans, de rang 4.")
nommer(itms, 9225, "Jeton de maître-artisan, rang 5", "Choisissez une arme, une armure ou un ornement des maîtres-artisans, de rang 5.")
nommer(itms, 9226, "Jeton de maître-artisan, rang 6", "Choisissez une arme, une armure ou un ornement des maîtres-artisans, de rang 6.")
nommer(itms, 9230, "Jeton d'armurerie, rang 0", "Choisissez une arme, une armure ou un ornement de rang 0.")
nommer(itms, 9231, "Jeton d'armurerie, rang 1", "Choisissez une arme, une armure ou un ornement de rang 1.")
nommer(itms, 9232, "Jeton d'armurerie, rang 2", "Choisissez une arme, une armure ou un ornement de rang 2.")
nommer(itms, 9233, "Jeton d'armurerie, rang 3", "Choisissez une arme, une armure ou un ornement de rang 3.")
nommer(itms, 9234, "Jeton d'armurerie, rang 4", "Choisissez une arme, une armure ou un ornement de rang 4.")
nommer(itms, 9235, "Jeton d'armurerie, rang 5", "Choisissez une arme, une armure ou un ornement de rang 5.")
nommer(itms, 9236, "Jeton d'armurerie, rang 6", "Choisissez une arme, une armure ou un ornement de rang 6.")
nommer(itms, 9240, "Caisse d'armurerie scellée, rang 0", "S'ouvre sur une arme, une armure ou un ornement au hasard, de rang 0.")
nommer(itms, 9241, "Caisse d'armurerie scellée, rang 1", "S'ouvre sur une arme, une armure ou un ornement au hasard, de rang 1.")
nommer(itms, 9242, "Caisse d'armurerie scellée, rang 2", "S'ouvre sur une arme, une armure ou un ornement au hasard, de rang 2.")
nommer(itms, 9243, "Caisse d'armurerie scellée, rang 3", "S'ouvre sur une arme, une armure ou un ornement au hasard, de rang 3.")
nommer(itms, 9244, "Caisse d'armurerie scellée, rang 4", "S'ouvre sur une arme, une armure ou un ornement au hasard, de rang 4.")
nommer(itms, 9245, "Caisse d'armurerie scellée, rang 5", "S'ouvre sur une arme, une armure ou un ornement au hasard, de rang 5.")
nommer(itms, 9246, "Caisse d'armurerie scellée, rang 6", "S'ouvre sur une arme, une armure ou un ornement au hasard, de rang 6.")

-- Compagnons, invocations et formes.
s_elm_cmp = "Compagnon élémentaire"
s_base_stats = "Caractéristiques de base"
s_edl_req = "Niveau de compagnon requis"
s_hds = "Dés de vie"
s_nwpns = "Armes naturelles"
s_anm_cmp_adjs = "Ajustements du compagnon"
s_edl = "Niveau de compagnon"
s_elm_cmp_bns = "Bonus du compagnon élémentaire"
s_arc_lv = "Niveau arcanique"
s_ac_bns = "Bonus d'armure"
s_abis_bns = "Bonus de caractéristique"
s_sel_anm_cmp = "Choisissez un compagnon animal"
s_hr_anm_cmp_lv = "Les compagnons animaux suivent le niveau du maître"
-- Tests de compétence du groupe.
s_pty_no_skl_f = "Personne dans le groupe ne maîtrise %s."
s_u_aid_chk_f = "%s tente d'aider : %s %s"
s_aid_chk_bns = "+2 au test"
-- Pièges.
s_s_tgred = "%s se déclenche !"
s_rng_hand = "hors d'atteinte"
s_s_auto_rsted = "%s se réarme."
s_s_ineffective = "%s est désamorcé."
s_matk_s = "Le piège frappe %s"
s_ratk_s = "Le piège tire sur %s"
s_mtouch_atk_s = "Le piège se jette sur %s"
s_rtouch_atk_s = "Le piège asperge %s"
s_s_do_s_save = "%s tente un jet de %s"
s_avoided_trap = "et évite le piège."
s_s_unharmed = "et reste indemne (%s)."
s_dmg_halved = "et subit la moitié des dégâts."
s_fell_into_pit = "et tombe dans la fosse."
s_only_pct_dmg = "%s : seulement %d %% des dégâts."
s_s_dmg_halved = "%s : les dégâts sont réduits de moitié."
-- Zones durables et objets du champ de bataille.
done_log = "fait."
area_gone_log = "%s se dissipe."
cleared = "dégagé"
s_x_disappeared = "%s disparaît."
s_x_moved = "%s dérive ailleurs."
-- Lumière du champ de bataille : les niveaux, l'infobulle de la carte et le panneau.
s_lit_0 = "Obscurité"
s_lit_1 = "Pleine lumière"
s_lit_2 = "Pénombre"
s_lit_3 = "Lueur"
s_lit_unkn = "Hors de vue"
s_bf_lit = "Lumière du champ de bataille"
s_darkvision = "Vision dans le noir"
explored = "Exploré"
s_spl_k = "Ténèbres magiques"
s_vision_and_light = "Vision et lumière"
s_vision_and_light_d = "Chaque camp voit à la lumière du champ de bataille, des lumières que portent ses unités et des sorts de lumière posés sur le terrain. Une cible dans la pénombre est manquée une fois sur cinq ; dans une lueur ou l'obscurité, une fois sur deux. La vision dans le noir voit sans lumière ; la vision nocturne voit la lueur comme la pénombre et la pénombre comme la pleine lumière."
-- Boucle des tours : la première ligne du journal du combat, l'en-tête de tour (le numéro en
-- couleur) et la marque d'une ligne de début de tour.
btl_beg_log = "Le combat commence."
round_log = "Tour %s"
s_turn_beg = "début du tour"

-- Déplacement au combat : un volant qui n'a nulle part où se poser.
s_cant_fly_to = "Impossible de se poser là."

-- Noms d'objets : coffres, serrures et mots des noms composés.
s_lock_15 = "serrure très simple"
s_lock_20 = "serrure simple"
s_lock_25 = "serrure moyenne"
s_lock_30 = "bonne serrure"
s_lock_40 = "serrure supérieure"
s_locked = "verrouillé"
s_locked2 = "Verrouillé"
s_unlocked2 = "Déverrouillé"
s_bag_heavy = "plein"
s_edged = "renforcé"
s_small = "Petit"
s_spl_itm_f = "{itm_name} de {spl_name} {bns}"
-- Fiche d'objet : propriétés et restrictions des armes, avec leurs explications.
not_prof_nd = "Attaquer avec une arme, ou agir dans une armure, sans y être formé donne un malus."
s_drd_ban = "Métal interdit"
s_drd_ban_nd = "Un porte-parole des bêtes perd son lien avec la nature s'il porte une armure ou un bouclier de métal."
s_h4_wpn = "Arme double"
s_h4_wpn_nd = "Chaque bout peut frapper ; maniée comme deux armes, l'autre bout compte comme légère."
s_thrown_wpn = "Arme de jet"
s_thrown_wpn_nd = "Peut être lancée sur un ennemi à sa portée."
s_fly_back = "Retour"
s_fly_back_nd = "Une arme de jet améliorée revient dans la main qui l'a lancée."
s_bow_cs_nd = "Conçu pour ajouter le bonus de force de l'archer à ses dégâts."
s_bow_mg_nd = "Sa corde porte un sort : les flèches qu'il tire comptent comme magiques."
-- Couleurs des sacs.
s_col_red = "rouge"
s_col_blue = "bleu"
s_col_green = "vert"
s_col_brown = "brun"
s_col_black = "noir"

-- Jets et tests dans le journal de combat.
s_crit = "Coup critique"
hit = "touché"
s_crit_cfm = "Confirmation du critique :"
s_tk_10 = " (en faisant 10)"
s_tk_20 = " (en faisant 20)"
s_chk_f = "Test de %s : %s%s"
s_u_chk_f = "%s, %s : %s%s"
chk = "test"
roll = "jet"
s_save_throw_f = "Jet de %s"
true_hit = "touche assurée"
s_dc_a = "DD "

-- Pourquoi une unité n'est pas une cible valable d'une action.
invalid_tgt = "Cible non valable"
s_too_high_lv = "Son niveau est trop élevé pour cela"
s_no_int = "Elle n'a pas d'esprit sur lequel agir"
s_imm_fear = "Elle ne peut pas être effrayée"
s_unhurt = "Elle n'est pas blessée"
s_treated = "Ses blessures ont déjà été soignées"

-- Préréglages de difficulté des combats, par numéro (1 personnalisé .. 7 cauchemar).
btl_diffs = {
  [1] = { n = "Personnalisé", d = "Réglages choisis un par un." },
  [2] = { n = "Détendu", d = "Peu de dégâts subis, les échecs donnent un bonus d'attaque, ennemis affaiblis." },
  [3] = { n = "Facile", d = "Moins de dégâts subis et un bonus après un échec ; les ennemis ne font jamais de coup critique." },
  [4] = { n = "Modéré", d = "Un peu moins de dégâts subis ; les monstres solitaires résistent aux morts instantanées." },
  [5] = { n = "Standard", d = "Les règles telles quelles." },
  [6] = { n = "Difficile", d = "Plus de dégâts subis ; les ennemis attaquent et se défendent mieux." },
  [7] = { n = "Cauchemar", d = "Dégâts subis doublés, ennemis renforcés qui planifient au mieux." },
}
-- Mots de l'annonce d'une action et d'une action qui n'a rien atteint.
cast = "utilise"
s_performs = "exécute"
unknown_res = "Résultat inconnu"
s_no_anomaly = "Aucune anomalie trouvée"
-- Fuir un combat.
s_flee = "Fuir"
s_more = "Plus"
flee_cfm = "Fuir ce combat ?"
flee_cfm_lose = "Le combat compte comme perdu, et un combat perdu coûte de l'or, même si le groupe n'en a pas assez."
flee_cfm_chase = "L'ennemi peut encore rattraper"
flee_cfm_safe = "Aucun ennemi n'est assez proche pour vous poursuivre."
flee_msg_ok = "Le groupe s'est échappé."
flee_msg_lose = "Personne n'a échappé à la poursuite."
flee_msg_chase = "La poursuite"
-- Actions simples : changer d'armes, attendre, la posture de fin de tour, mettre fin à ses propres
-- états ; les effets de repoussement par numéro.
cur_wpn = "Déjà en main"
swp_wpn = "change d'armes"
do_wait = "attend"
do_def = "prend une posture défensive"
do_def_full = "prend une posture de défense totale"
do_def_0 = "termine son tour"
s_ends = "met fin à"
s_end = "mettre fin à"
s_dismisses = "dissipe"
s_dismiss = "dissiper"
effs = {
  [1] = { n = "Repoussement", d = "Repoussé d'une case." },
  [2] = { n = "Renversement", d = "Repoussé d'une case et renversé." },
  [3] = { n = "Projection", d = "Repoussé de deux cases et renversé." },
}

-- Ripostes et concentration en combat.
tgr_ca = "riposte"
no_tgr_ca = "pas de riposte"
ca = "Riposte !"
s_lost_spl = ", le sort est perdu"
s_cst_def = "Incantation sur la défensive"

-- Modificateurs de jet : les circonstances (par indice), les titres des détails et les libellés
-- des modificateurs par action ; lignes de dégâts et de soins du journal.
cirs = {
  [0] = { k = "cir_0", n = "" },
  [1] = { k = "cir_full_atk", n = "Attaque à outrance" },
  [2] = { k = "cir_charge", n = "Charge" },
  [3] = { k = "cir_flank", n = "Prise en tenaille" },
  [4] = { k = "cir_cvr_2", n = "Abri partiel" },
  [5] = { k = "cir_cover", n = "Abri" },
  [6] = { k = "cir_scover", n = "Abri important" },
  [7] = { k = "cir_ratk_melee", n = "Tir dans une mêlée" },
  [8] = { k = "cir_distraction", n = "Gêné par un ennemi au contact" },
  [9] = { k = "cir_helpless", n = "Cible sans défense" },
  [10] = { k = "cir_atk_prone", n = "Cible à terre" },
  [11] = { k = "cir_ratk_prone", n = "Tir sur une cible à terre" },
  [12] = { k = "cir_prone_atk", n = "Attaque depuis le sol" },
}
s_atk_roll_mods = "Modificateurs du jet d'attaque"
s_dmg_roll_mods = "Modificateurs du jet de dégâts"
s_concealment = "Camouflage"
s_total_concealment = "Camouflage total"
s_sz_good = "Plus grand que la cible"
s_sz_bad = "Plus petit que la cible"
s_anm_int = "Esprit animal"
s_non_hum = "Non humanoïde"
s_fav_enm = "Ennemi juré"
s_conductive = "Cible conductrice"
s_out_rng = "hors de portée"
heal_log = "récupère %d points de vie."
heal_log_none = "ne récupère aucun point de vie."
dmg_log = "subit %d points de dégâts%s."
dmg_log2 = "est frappé de %d points de dégâts%s."
unhr_log = "Sa régénération s'arrête pour ce round."

-- Résolution d'un coup : chance de rater, résistance à la magie, projectiles attrapés, renvoi, chute.
s_miss_chance = "Chance de rater"
sr = "Résistance à la magie"
s_resisted = "Résisté"
s_throw_back = "L'attrape pour le renvoyer"
s_banished_h = "Renvoyé chez lui"
s_banished_o = "Renvoyé ailleurs"
tgr_ko = "Renversé"
no_tgr_ko = "Reste debout"

-- Manœuvres et aperçu des ordres.
blocked = "Bloqué"
s_detect_area = "Révèle ce qui se cache dans la zone."
s_inv_unk_tgt = "Rien sur quoi agir ici"
s_heal = "soins"
banished = "renvoyé"
resurrected = "se relève"
ignited = "embrasé"
transed_to = "se change en"
teleport = "Téléporter"
tip_to_ud = "Relever les morts"
clear_web = "Trancher la toile"
s_earth_glide = "Glisser sous la terre"
s_used_f = "%s utilise %s"
s_detected_aura = "une aura %s"
resurrect = "Rappeler"
clear = "Dégager"
ignite = "Embraser"
summon = "Invoquer"
use = "utilise"

-- The aura a detection spell found, with its alignment.
-- Invocations : le verbe, le renvoi d'une créature, et un corps changé en un autre.
s_destroyed = "Détruit !"
-- Libellés des lignes de bonus des objets portés.
ac_rng = "Classe d'armure contre les projectiles"
save = "Jets de sauvegarde"
luck = "Chance"
dr = "Réduction des dégâts"
er = "Résistance aux énergies"
hr = "Régénération"
auto_heal1 = "Soins en cas de grave blessure"
auto_heal2 = "Soins au seuil de la mort"
be_heal = "Soins reçus"
to_heal = "Soins donnés"
ctr_atk = "Contre-attaque"
elm_dmg = "Dégâts élémentaires"
pe_dmg = "Dégâts d'énergie positive"
ne_dmg = "Dégâts d'énergie négative"
pwr_haste_n = "Pouvoirs accélérés"
unsr = "Pénétration de la magie"
-- Battle scene: tool bar, configuration menu and notices.
s_act_grp_now = "Actions de l'unité active"
s_act_grp_now_d = "Toutes les actions que peut faire maintenant l'unité dont c'est le tour, par groupe."
s_btl_log_nd = "Journal du combat"
s_auto_btls = "Combat automatique"
s_auto_btls_d = "Les unités de votre camp se battent seules."
s_btl_busy = "Le combat se poursuit..."
s_loc_cur_u = "Montrer l'unité active"
s_sys_menu = "Menu du jeu"
s_sys_menu_d = "Les règles, les réglages, le guide et les relevés des combats ; hors combat aussi le retour au menu principal, et dans l'aventure la sauvegarde et le chargement."
s_scene_cfg = "Réglages d'affichage"
s_scene_cfg_d = "Choisir ce que cet écran montre et ce qu'il cache."
s_flee_d = "Tenter de quitter le combat. Qui ne peut pas s'échapper reste en arrière."
set_tile_sz = "Taille des cases"
info_disp = "Informations affichées"
s_tip_rb = "Bulles d'aide dans le coin inférieur"
show_grid = "Grille"
s_show_precise_lit = "Niveaux de lumière précis"
show_bf_pnl_r = "Panneau latéral"
show_bf_us_bar = "Liste des unités"
spell_materials = "Composantes de sorts"
unseen_act_log = "%s agit hors de vue."
s_ao_cfm = "Ce déplacement provoque des attaques d'opportunité. Continuer ?"

-- Choix de montée de niveau et groupes de caractéristiques.
s_sel_fav_wpn = "Choisissez une arme de prédilection"
s_nwpns_d = "Vos griffes, morsures et autres armes naturelles."
s_sel_new_fav_enm = "Choisissez un nouvel ennemi juré"
s_sel_old_fav_enm = "Choisissez l'ennemi juré à mieux traquer"
s_bns_feats = "Choisissez un don supplémentaire"
s_sel_cbt_cls = "Choisissez une classe de combat"
s_sel_arcane_cls = "Choisissez la classe profane à faire progresser"
s_sel_divine_cls = "Choisissez la classe divine à faire progresser"
s_sel_cst_cls = "Choisissez la classe de lanceur à faire progresser"
s_drg_anc = "Ascendance draconique"
s_zdr_spls = "Classe des sorts supplémentaires"
s_zdr_spls_nd = "Les sorts supplémentaires de ce niveau vont à la classe choisie."
s_elm_cmp_nd = "L'élément de votre compagnon fixe ses dégâts et sa résistance."
phy_abis = "Caractéristiques physiques"
psy_abis = "Caractéristiques mentales"
all_abis = "Toutes les caractéristiques"
famis = {
  [0] = { k = "fami_0", n = "Aucun familier" },
  [1] = { k = "fami_hp", n = "Triton des marais", d = "Son maître gagne des points de vie." },
  [2] = { k = "fami_ft", n = "Crapaud de cendre", d = "Son maître est plus robuste : +2 en vigueur." },
  [3] = { k = "fami_rf", n = "Belette à piquants", d = "Son maître est plus vif : +2 en réflexes." },
  [4] = { k = "fami_bluff", n = "Geai moqueur", d = "Son maître ment plus aisément." },
  [5] = { k = "fami_listen", n = "Phalène lanterne", d = "Son maître entend mieux." },
  [6] = { k = "fami_search", n = "Rat gris", d = "Son maître trouve ce qui est caché." },
  [7] = { k = "fami_wood", n = "Chouette des marais", d = "Son maître connaît les bois." },
  [8] = { k = "fami_mine", n = "Chauve-souris des cavernes", d = "Son maître connaît les profondeurs." },
}
into_fov_log = "%s apparaît"

-- Choix des dons et des sorts.
sel_feat = "Choisissez des dons"
sel_spl = "Choisissez des sorts"
show_all_pwrs = "Montrer aussi les dons et les sorts dont vous ne remplissez pas encore les conditions"
s_pick_hint = "Pointez un don ou un sort pour lire ce qu'il fait."
-- Barre d'actions : ses boutons et son menu d'emplacement ; pouvoirs commutables.
s_on = "activé"
s_off = "désactivé"
s_set_act_tip = "Emplacement vide. Clic droit pour y placer une action ou un groupe ; glissez un bouton ici pour le déplacer."
set_act = "Choisir l'action"
s_add_act_grps = "Ajouter des groupes d'actions"
s_add_all_act_grps = "Ajouter tous les groupes"
s_unpack_act_grp = "Déplier le groupe"
s_del_act_all = "Vider toute la barre"
s_del_act_r = "Vider le reste de la page"
s_del_act = "Vider cet emplacement"
s_act_bar_compact = "Resserrer"
s_act_bar_compact_d = "Ramène chaque action au début de la barre, dans l'ordre, sans emplacement vide entre elles."
s_del_act_all_cfm = "Retirer toutes les actions de la barre ?"
s_del_act_r_cfm = "Retirer les actions de cet emplacement jusqu'à la fin de la page ?"

-- Choix d'image et gestionnaire d'enregistrements.
sel_img_dlg_title = "Choisir une image"
s_def = "Standard"
s_match_face = "Assortis aux figurines"
s_old = "Ancienne série"
s_mod = "Des mods"
all = "Tout"
s_new_mk = "Nouveau"
cfm_del_sel_item = "Supprimer pour de bon les entrées cochées ?"
