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
