-- Textes français du groupe, de la bourse et des recrues.
s_u_free = "Place libre"
s_u_lock = "Place fermée"
s_u_na = "Indisponible"
s_u_null = "Personne"
s_pty = "Votre groupe"
s_enemies = "Ennemis"
def_pty_name = "Les Vagabonds"
cost = "Coût"
fee = "Prix"
s_lack_gp_ = "Vous n'avez pas assez d'or."
s_no_do_now = "Impossible pour le moment."
must_in_town = "Vous devez être dans une ville."
xx_joined_pty_ = "%s rejoint le groupe."
xx_left_pty_ = "%s quitte le groupe."

-- Choix des personnages.
s_sel_pcs = "Choisir des personnages"
pc_list = "Personnages"
s_chk_all = "Tout cocher, ou tout décocher"

-- Formation du groupe.
s_fmt = "Formation du groupe"
fmt_pre = "Formation"
fmt_cust = "Formation personnalisée"

-- Listes de personnages en colonnes : un en-tête trie, le bouton d'options montre ou cache les colonnes.
s_sort_by_col = { n = "Trier", d = "Trie la liste selon cette colonne ; un second clic inverse l'ordre." }
s_cols = { n = "Colonnes", d = "Choisit les colonnes que montre la liste." }
