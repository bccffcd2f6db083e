-- Textes français du menu principal et des façons d'entrer dans une aventure.

btn_adv = "Aventure"
btn_adv_d = "Partir à l'aventure : continuer, démarrer vite, commencer une nouvelle partie ou charger une sauvegarde."
btn_arena = "Arène"
btn_arena_d = "Livrer une suite de combats avec une équipe de votre choix."
btn_credits = "Crédits"
btn_credits_d = "Qui a fait ce jeu et avec quoi."
btn_exit = "Quitter"
btn_exit_d = "Fermer le jeu. Vos réglages sont gardés."
s_cfg_d = "Changer les réglages d'affichage, de son et de jeu."
s_wiki_a = "Guide"
s_wiki = "Guide"
s_wiki_d = "Lire le guide des règles et du jeu."

continue_adventure = "Continuer"
quick_start = "Démarrage rapide"
new_adventure = "Nouvelle aventure"
s_load_adv = "Charger une partie"
s_old_ver = "Monde fixe"
s_old_ver_d = "Les quatre mêmes façons d'entrer, pour le monde fait main et son histoire."

-- Noms des vitesses, de « non réglée » à la plus rapide.
spds = {
  { k = "spd_0", n = "Non réglée" },
  { k = "spd_slowest", n = "La plus lente" },
  { k = "spd_slower", n = "Plus lente" },
  { k = "spd_slow", n = "Lente" },
  { k = "spd_norm", n = "Normale" },
  { k = "spd_fast", n = "Rapide" },
  { k = "spd_faster", n = "Plus rapide" },
  { k = "spd_fastest", n = "La plus rapide" },
}

-- Dialogue de difficulté des combats : les réglages un à un ; les textes « _d » sont le corps des bulles d'aide.
plyr_take_dmg = "Dégâts subis par votre groupe (%)"
plyr_miss_bns = "Bonus après un échec"
plyr_miss_bns_d = "Chaque échec de votre groupe ajoute ce bonus à ses prochains jets d'attaque, jusqu'à ce qu'une attaque touche."
plyr_atk_mod = "Attaque de votre groupe"
plyr_def_mod = "Défenses de votre groupe"
enmy_atk_mod = "Attaque ennemie"
enmy_def_mod = "Défenses ennemies"
enmy_ai = "Tactique ennemie"
default_s = "Par défaut"
plyr_no_ch = "Votre groupe ne fait pas de coups critiques"
enmy_no_ch = "Les ennemis ne font pas de coups critiques"
s_elit_imm_seckill = "Les monstres d'élite résistent aux morts instantanées"
s_solo_imm_seckill = "Les monstres solitaires résistent aux morts instantanées"
s_mon_adv_wpns = "Les monstres peuvent porter des armes enchantées"
s_mon_adv_amrs = "Les monstres peuvent porter armures et boucliers enchantés"
s_mon_adv_wonds = "Les monstres peuvent porter des objets merveilleux"

-- Préparation d'une nouvelle aventure : pages, sections et lignes.
adv_cfg = "Réglages de l'aventure"
cfg_general = "Général"
cfg_wld = "Monde"
cfg_town = "Villes"
game_diff = "Difficulté"
cfg_others = "Autres réglages"
cfg_rd = "Hasard"
pc_lv_max = "Niveau maximal"
lv_fmt = "Niveau %d"
pc_lv_post_std = "20 (héros ordinaires)"
pc_lv_post_epic = "30 (héros épiques)"
s_unlimited = "Illimité"
pc_lv_up_spd = "Vitesse de progression"
s_cfg_mob_pty_sz = "Taille des groupes de monstres"
s_cfg_mob_pty_sz_d = "Le nombre de monstres d'un groupe errant. À 0, il suit la taille de votre groupe."
s_base_on_my_pty = "Comme mon groupe"
minion_max = "Sbires au plus par combat"
mat_on = "Les sorts consomment leurs composantes"
spell_materials_d = "Certains sorts exigent une composante que l'incantation consomme ; sans cette règle, ils n'exigent rien."
s_wld_cfg = "Monde à créer"
s_wld_sz = "Taille du monde"
wild_mob_density = "Monstres errants"
qst_mob_rate = "Monstres de quête"
wld_seed = "Graine du monde"
wld_seed_d = "La même graine donne le même monde. Tapez un nombre ou un mot."
wild_pcs = "Aventuriers à engager"
wild_pc_cust_pct = "Aventuriers à profil personnel"
wild_pc_keep_xp = "Les aventuriers gardent leur expérience"
-- Menu système : éléments, bulles d'aide et questions posées avant de partir ou de charger.
s_back_main = "Menu principal"
s_back_main_d = "Revenir au menu principal."
btl_diff_d = "La difficulté des combats : la force des adversaires et les règles qui aident votre groupe."
adv_cfg_d = "Les réglages avec lesquels cette aventure a été créée."
save_quit = "Sauvegarder et quitter"
s_save = "Sauvegarder"
s_load = "Charger"
quick_save = "Sauvegarde rapide"
quick_load = "Chargement rapide"
save_lost_cfm = "Revenir au menu principal ? Ce qui s'est passé depuis la dernière sauvegarde sera perdu."
save_quit_cfm = "Sauvegarder la partie et quitter ?"
quick_save_cfm = "Sauvegarder la partie dans l'emplacement automatique ?"
quick_load_cfm = "Charger la dernière sauvegarde ? Ce qui s'est passé depuis sera perdu."
-- Sauvegarde de l'aventure : l'avis pendant l'écriture, et une fois finie.
s_saving = "Sauvegarde en cours..."
game_saved = "Partie sauvegardée."
-- Taux de monstres de quête 1 à 6.
lmhs = {
  [0] = { k = "lmh_0", n = "Non défini" },
  [1] = { k = "lmh_none", n = "Aucun" },
  [2] = { k = "lmh_lowest", n = "Très faible" },
  [3] = { k = "lmh_low", n = "Faible" },
  [4] = { k = "lmh_medium", n = "Moyen" },
  [5] = { k = "lmh_high", n = "Élevé" },
  [6] = { k = "lmh_highest", n = "Très élevé" },
  [7] = { k = "lmh_full", n = "Complet" },
}
-- Difficultés de jeu 1 à 4.
game_diffs = {
  [1] = { n = "Explorateur", d = "Petites rencontres et combats cléments. Les compagnons tombés peuvent être relevés en ville." },
  [2] = { n = "Classique", d = "Rencontres et combats tels que les règles les prévoient." },
  [3] = { n = "Aguerri", d = "Grandes rencontres, difficulté de combat standard." },
  [4] = { n = "Implacable", d = "Les plus grandes rencontres ; une partie perdue efface sa sauvegarde." },
}

-- La fin d'une aventure dont l'équipe est tombée, et le début d'une aventure.
game_over = "Partie terminée"
game_over_msg = "Votre équipe est tombée. Son histoire s'arrête ici ; le menu principal en attend une nouvelle."
can_load_save = "La partie sauvegardée ne peut pas être chargée."
s_mk_wld = "Création du monde"
s_mk_wld_time = "Les montagnes se dressent, les rivières se creusent, les villes se fondent. Un instant."
s_mk_wld_done = "Le monde est prêt."

-- Le dialogue de chargement et de sauvegarde.
s_save_adv = "Sauvegarder la partie"
s_del = "Supprimer"
s_mod_desc = "Modifier la description"
s_opn_dir = "Ouvrir le dossier"
s_newest_save = "Dernière sauvegarde"
s_newest_load = "En cours"
adventure_days = "Jours de route"
adventure_days_d = "Depuis combien de jours dure cette aventure."
pty_name = "Nom du groupe"
s_adv_save = "Aventure"
s_desc_of_save = "Description de la sauvegarde"
s_del_adv_sub_cfm = "Supprimer cette sauvegarde de l'aventure n° %d ?"
s_del_adv_main_cfm = "Supprimer l'aventure n° %d ?"
s_del_adv_all_subs_cfm = "Supprimer l'aventure n° %d et toutes ses sauvegardes ?"
s_field = "en rase campagne"
_s_0_yes = "Oui"
_s_0_no = "Non"
