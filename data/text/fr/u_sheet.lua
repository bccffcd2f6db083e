-- Fiche d'unité : titres des sections, chiffres et lignes de détail, avec l'explication de leur bulle.
s_defs = { n = "Défenses", d = "La classe d'armure d'abord, puis les trois jets de sauvegarde : Vigueur, Réflexes et Volonté." }
s_atks = { n = "Attaques", d = "Le meilleur bonus d'attaque, le bonus de base entre parenthèses, puis une ligne par attaque." }
s_sacts = { n = "Actions spéciales", d = "Les actions possibles en plus des attaques." }
s_traits = { n = "Traits", d = "Qualités durables de la créature : sens, immunités, résistances." }
s_conds = { n = "États", d = "Les effets qui agissent sur l'unité, et les auras où elle se tient." }
s_dtls = { n = "Détails", d = "Les chiffres d'attaque et de défense au complet." }
s_feats = { n = "Dons", d = "Les talents appris par l'unité." }
s_langs = "Langues"
s_langs_d = "Les langues que parle le personnage : une de plus par point de bonus d'intelligence, choisie dans la liste de sa race."
hp = { n = "Points de vie", d = "Points de vie actuels (les temporaires d'abord) sur le maximum. À 0 l'unité tombe." }
spd = { n = "Vitesse", d = "Distance parcourue en une action de mouvement." }
init = { n = "Initiative", d = "S'ajoute au jet qui fixe l'ordre des tours." }
s_mov_f = { n = "Vol", d = "Vitesse dans les airs ; seulement avec une charge légère." }
s_pending = "Pas encore choisi"
s_skl_pts_left = { n = "Points de compétence restants", d = "Points encore à dépenser en compétences." }
can_ao = { n = "Attaque d'opportunité prête", d = "L'unité peut encore frapper un ennemi qui quitte son allonge ce round." }
s_bab_ex = { n = "Attaque de base au-delà du niveau 20", d = "L'attaque de base avec le bonus des niveaux au-delà de 20." }
s_max_atk_m = { n = "Meilleure attaque au contact", d = "Le plus haut bonus d'attaque au contact." }
s_max_atk_r = { n = "Meilleure attaque à distance", d = "Le plus haut bonus d'attaque à distance." }
s_tatk_m = { n = "Attaque de contact", d = "Bonus d'attaque quand un simple contact suffit au corps à corps." }
s_tatk_r = { n = "Attaque de contact à distance", d = "Bonus d'attaque quand un simple contact suffit à distance." }
s_cmb = { n = "Bonus de manœuvre", d = "Bonus pour renverser, pousser, saisir et désarmer." }
s_cmd = { n = "Défense contre les manœuvres", d = "Ce qu'une manœuvre ennemie doit atteindre." }
s_ac = { n = "Classe d'armure", d = "Ce qu'un jet d'attaque doit atteindre pour toucher." }
s_tc = { n = "Classe d'armure de contact", d = "Classe d'armure contre les attaques de contact : l'armure ne compte pas." }
s_fc = { n = "Classe d'armure pris au dépourvu", d = "Classe d'armure d'une unité surprise : la dextérité ne compte pas." }
s_save_ft = { n = "Vigueur", d = "Jet de sauvegarde contre le poison, la maladie et les atteintes au corps." }
s_save_rf = { n = "Réflexes", d = "Jet de sauvegarde contre les explosions et les pièges." }
s_save_wl = { n = "Volonté", d = "Jet de sauvegarde contre les charmes et la peur." }
s_sr = { n = "Résistance à la magie", d = "Un sort doit la battre par le jet du lanceur pour affecter l'unité." }
s_unsr = { n = "Pénétration des sorts", d = "S'ajoute au jet du lanceur contre la résistance à la magie." }
s_spl_dc = { n = "Difficulté des sorts", d = "Difficulté de base des sorts de l'unité, avant leur cercle." }
s_turn_ud = { n = "Renvoi des morts-vivants", d = "Force du renvoi des morts-vivants de l'unité." }
