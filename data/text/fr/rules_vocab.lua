-- Textes des petits vocabulaires de règles : types de dégâts, charges, groupes d'armes, sortes
-- d'attaques, portées, formes de zones, caractéristiques et sortes de créatures, et les mots des
-- textes de dégâts.

dmg_types = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "slash", n = "tranchants", d = "Entailles des lames et des griffes." },
  [2] = { k = "pierce", n = "perforants", d = "Coups d'estoc des lances, des flèches et des crocs." },
  [3] = { k = "blunt", n = "contondants", d = "Coups des gourdins, des marteaux et des poings." },
  [4] = { k = "fire", n = "feu", d = "Flammes et chaleur brûlante." },
  [5] = { k = "cold", n = "froid", d = "Gel et froid mordant." },
  [6] = { k = "litn", n = "foudre", d = "Étincelles et éclairs." },
  [7] = { k = "acid", n = "acide", d = "Liquides et vapeurs corrosifs." },
  [8] = { k = "sonic", n = "son", d = "Un bruit assourdissant." },
  [9] = { k = "force", n = "force", d = "Force magique pure ; rien n'y résiste." },
  [10] = { k = "tox", n = "poison", d = "Venins et toxines." },
  [11] = { k = "rpr", n = "réparation", d = "Une remise en état que seules les créatures artificielles reçoivent." },
  [12] = { k = "pe", n = "énergie positive", d = "Force de vie : elle soigne les vivants et brûle les morts-vivants." },
  [13] = { k = "ne", n = "énergie négative", d = "Force de mort : elle blesse les vivants et soigne les morts-vivants." },
  [14] = { k = "void", n = "sans type", d = "Des dégâts d'aucune sorte particulière." },
  [15] = { k = "dt_15", n = "", d = "" },
  [16] = { k = "dt_16", n = "", d = "" },
  [17] = { k = "dt_17", n = "", d = "" },
  [18] = { k = "dt_18", n = "", d = "" },
  [19] = { k = "dt_19", n = "", d = "" },
  [20] = { k = "dt_20", n = "", d = "" },
  [21] = { k = "dt_wpn", n = "arme", d = "Les dégâts de l'arme en main." },
  [22] = { k = "dr_alsv", n = "argent", d = "Passe la réduction des dégâts que l'argent franchit." },
  [23] = { k = "dr_cdir", n = "fer froid", d = "Passe la réduction des dégâts que le fer froid franchit." },
  [24] = { k = "dr_adam", n = "adamantium", d = "Passe la réduction des dégâts que l'adamantium franchit." },
  [25] = { k = "dr_magic", n = "magie", d = "Passe la réduction des dégâts que les armes magiques franchissent." },
  [26] = { k = "dr_epic", n = "épique", d = "Passe la réduction des dégâts que seules les armes épiques franchissent." },
  [27] = { k = "dr_law", n = "loyal", d = "Passe la réduction des dégâts que les armes loyales franchissent." },
  [28] = { k = "dr_chaos", n = "chaotique", d = "Passe la réduction des dégâts que les armes chaotiques franchissent." },
  [29] = { k = "dr_good", n = "bon", d = "Passe la réduction des dégâts que les armes bonnes franchissent." },
  [30] = { k = "dr_evil", n = "mauvais", d = "Passe la réduction des dégâts que les armes mauvaises franchissent." },
}

load_types = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "load_light", n = "Charge légère", d = "Le fardeau ne vous ralentit pas." },
  [2] = { k = "load_medium", n = "Charge moyenne", d = "Le fardeau limite votre agilité et vous ralentit un peu." },
  [3] = { k = "load_heavy", n = "Charge lourde", d = "Le fardeau pèse sur chaque geste et chaque pas." },
  [4] = { k = "load_over", n = "Surchargé", d = "Vous ne pouvez pas bouger sous ce fardeau." },
}

wpn_grps = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "lb", n = "Lames légères", d = "Dagues, épées courtes et autres petites lames." },
  [2] = { k = "hb", n = "Lames lourdes", d = "Épées longues, sabres et épées à deux mains." },
  [3] = { k = "axe", n = "Haches", d = "Hachettes, haches d'armes et grandes haches." },
  [4] = { k = "pick", n = "Pics", d = "Pics et pics de guerre." },
  [5] = { k = "hmr", n = "Marteaux", d = "Marteaux de guerre et maillets." },
  [6] = { k = "mace", n = "Masses", d = "Masses, morgensterns et gourdins." },
  [7] = { k = "stf", n = "Bâtons", d = "Bâtons de combat et autres longues hampes." },
  [8] = { k = "fla", n = "Fléaux", d = "Fléaux et chaînes." },
  [9] = { k = "spr", n = "Lances", d = "Lances, piques et hallebardes." },
  [10] = { k = "bow", n = "Arcs", d = "Arcs courts et arcs longs." },
  [11] = { k = "bowx", n = "Arbalètes", d = "Arbalètes légères et lourdes." },
  [12] = { k = "thr", n = "Armes de jet", d = "Fléchettes, javelines et haches de lancer." },
  [13] = { k = "una", n = "À mains nues", d = "Poings, coups de pied et armes naturelles." },
}

atks = {
  [0] = { k = "atk_0", n = "Sans attaque", d = "L'action ne demande aucun jet pour toucher." },
  [1] = { k = "atk_mle", n = "Attaque au corps à corps", d = "Un coup contre un ennemi adjacent." },
  [2] = { k = "atk_rng", n = "Attaque à distance", d = "Un tir ou un lancer sur un ennemi éloigné." },
  [3] = { k = "atk_tm", n = "Contact au corps à corps", d = "Un contact que l'armure n'arrête pas." },
  [4] = { k = "atk_tr", n = "Contact à distance", d = "Un rayon ou un projectile qui n'a qu'à toucher sa cible." },
  [5] = { k = "atk_spl", n = "Sort", d = "Un sort dont la cible peut résister à l'effet." },
  [6] = { k = "atk_cm", n = "Manœuvre de combat", d = "Un croc-en-jambe, une bousculade ou une lutte." },
  [7] = { k = "atk_turn", n = "Renvoi", d = "Un pouvoir canalisé contre les morts-vivants." },
  [8] = { k = "atk_in", n = "Intimidation", d = "La peur née des mots et des regards." },
  [9] = { k = "atk_blf", n = "Feinte", d = "Une ruse qui ouvre la garde de l'ennemi." },
  [10] = { k = "atk_heal", n = "Soins", d = "De l'aide pour un allié blessé." },
  [11] = { k = "atk_sp", n = "Spéciale", d = "Une attaque qui a ses propres règles." },
}

-- Mots des textes de dégâts.
dmg = "dégâts"
miss = "même en cas d'échec"
wpn_dmg = "Dégâts de l'arme"
instant_death = "Mort instantanée"
s_heal_25_mhp = "Soigne un quart des PV maximum"
s_self_sel = "Choisi par l'utilisateur"
s_tgt_chp = "des PV actuels de la cible"
s_tgt_mhp = "des PV maximum de la cible"

-- Portées et formes de zones des actions.
mov_spd = "Vitesse de déplacement"
wpn_rng = "Portée de l'arme"
s_self = "Soi-même"
touch = "Contact"
close_rng = "Courte"
medium_rng = "Moyenne"
long_rng = "Longue"
square = "cases"
s_whole_bf = "Tout le champ de bataille"
single_tgt = "Une seule cible"
burst = "Explosion"
spray = "Cône"
line = "Ligne"
tgts2 = "Deux cibles"
tgts3 = "Trois cibles"
s_link_cl_3 = "Chaîne, une cible de plus par 3 niveaux de lanceur"
area = "zone"

-- Caractéristiques : le nom, et le nom court des lignes de points de vie.
abi_str = { n = "Force", a = "For", d = "Muscles et puissance physique." }
abi_dex = { n = "Dextérité", a = "Dex", d = "Agilité, réflexes et équilibre." }
abi_con = { n = "Constitution", a = "Con", d = "Santé et endurance." }
abi_int = { n = "Intelligence", a = "Int", d = "Mémoire et raisonnement." }
abi_wis = { n = "Sagesse", a = "Sag", d = "Vigilance et volonté." }
abi_cha = { n = "Charisme", a = "Cha", d = "Force de la personnalité." }

-- Sortes de créatures auxquelles un pouvoir ou un état peut se limiter.
s_uf_live = "créatures vivantes"
s_uf_ud = "morts-vivants"
s_uf_cons = "créatures artificielles"
s_uf_elm = "élémentaires"
s_uf_int = "créatures intelligentes"
s_uf_non_int = "créatures dénuées d'esprit"
s_uf_dry_harm = "créatures que la sécheresse blesse"
s_uf_sun_harm = "créatures que le soleil blesse"
s_uf_sun_kill = "créatures que le soleil tue"
s_uf_bns_feat = "créatures à dons supplémentaires"
s_uf_ally = "alliés"
s_uf_foe = "ennemis"
s_uf_non_live = "créatures non vivantes"
s_uf_non_ud = "tous sauf les morts-vivants"
s_uf_non_cons = "tous sauf les créatures artificielles"
s_uf_non_elm = "tous sauf les élémentaires"
s_specific_to = "seulement contre"
-- After a damage term that hurts only some creatures: its own blank and words before their names.
s_dmg_vs_uf_f = " contre les %s"

-- Catégories de pouvoirs, par le nombre de leur « cat ».
pwr_cats = {
  [0] = { k = "", n = "", d = "" },
  [1] = { k = "cmn", n = "Généraux", d = "Des dons ouverts à tous." },
  [2] = { k = "cls", n = "Aptitudes de classe", d = "Des dons qui viennent avec les niveaux d'une classe." },
  [3] = { k = "spl", n = "Incantation", d = "Des dons qui façonnent votre manière de lancer les sorts." },
  [4] = { k = "wpn", n = "Armes", d = "L'entraînement aux armes et aux groupes d'armes." },
  [5] = { k = "amr", n = "Armures", d = "L'entraînement aux armures et aux boucliers." },
  [6] = { k = "melee", n = "Corps à corps", d = "Des dons du combat rapproché." },
  [7] = { k = "tw", n = "Deux armes", d = "Se battre avec une arme dans chaque main." },
  [8] = { k = "th", n = "Armes de jet", d = "Lancer lames, haches et lances." },
  [9] = { k = "range", n = "Distance", d = "Tirer à l'arc et à l'arbalète." },
  [10] = { k = "cm", n = "Manœuvres", d = "Crocs-en-jambe, bousculades, luttes et autres ruses du combat." },
  [11] = { k = "skl", n = "Compétences", d = "Des dons qui affûtent vos compétences." },
}

-- Textes des conditions requises des pouvoirs.
pre_req = "Conditions requises"
s_pc_lv = "Niveau de personnage"
s_epic = "épique"
s_bab = "Bonus de base à l'attaque"
s_cl = "Niveau de lanceur"
s_x_per_day = "%d par jour"
s_x_langs = "%d langues"
s_x_langs_1 = "%d langue"
s_x_nwpns = "%d armes naturelles"
s_x_nwpns_1 = "%d arme naturelle"
s_x_ua = "alignement %s"
s_has_perm_sr = "Résistance à la magie durable"
s_has_som_9 = "Un sort du neuvième cercle de l'école"
s_has_cst_max_spl = "Un sort de votre cercle le plus élevé"
s_has_acst_max_spl = "Un sort profane de votre cercle le plus élevé"
auto_gained = "Acquis automatiquement"
s_miss_dmg_eff = "Moitié de l'effet en cas d'échec"

-- Noms et descriptions des pouvoirs dont les règles fixent le numéro et qui ont un texte français.
local pwrs_fr = {
  [131] = { "Égide déflectrice", "Une égide chatoyante détourne les coups d'un allié ; elle se renforce avec le lanceur.",
            "classe d'armure +%d contre chaque coup" },
  [567] = { "Heure suspendue", "Le monde retient son souffle : vous agissez tour après tour pendant que tous les autres restent figés." },
}
for id, t in pairs(pwrs_fr) do
  local p = pwrs2 and pwrs2[id]
  if p then
    p.n, p.d = t[1], t[2]
    if t[3] then p.u = t[3] end
  end
end
