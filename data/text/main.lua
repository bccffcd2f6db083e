-- Entry script of the game data: runs once at start-up with the globals AppPath (the program
-- folder, ending in "/") and lang (the language code) already set.

local text_root = (AppPath or "./") .. "text/"

-- Runs one script of the text folder; a missing or broken file is reported and skipped, so that
-- one bad file never hides the others.
local function run_text(rel)
  local chunk, err = loadfile(text_root .. rel)
  if not chunk then
    log("main.lua: " .. tostring(err))
    return false
  end
  local ok, run_err = pcall(chunk)
  if not ok then
    log("main.lua: " .. tostring(run_err))
  end
  return ok
end

-- Layout widths that the program reads after this script.
_itm_desc_w = 320
_hlp_tree_w = 400

-- Rule records with their English texts, read once; a translation's texts file may replace names.
local rule_files = { "conds", "pwrs", "langs", "rule_consts", "hrs", "clss", "races", "mons", "itms", "itm_texts",
                     "itm_types", "enchs", "potions", "act_grps", "skls", "blds" }

for _, name in ipairs(rule_files) do
  run_text("en/" .. name .. ".lua")
end

-- Text files of each language folder. English defines every key; a translation replaces what it
-- has and leaves the rest in English.
local text_files = { "texts", "maps", "rules_vocab", "menus", "roster" }

for _, name in ipairs(text_files) do
  run_text("en/" .. name .. ".lua")
end
if lang and lang ~= "en" then
  for _, name in ipairs(text_files) do
    run_text(lang .. "/" .. name .. ".lua")
  end
end
