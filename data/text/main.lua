-- Entry script of the game data: runs once at start-up with the globals AppPath (the program
-- folder, ending in "/") and lang (the language code) already set.

local text_root = (AppPath or "./") .. "text/"

-- Where an error arose: its message, led by "file:line:" of the deepest frame of the file that
-- was running when the message does not name the file itself (error("x", 0), error({})).
local function located(file)
  return function(e)
    local msg = tostring(e)
    if msg:find(file, 1, true) then return msg end
    for level = 2, 60 do
      local info = debug.getinfo(level, "Sl")
      if not info then break end
      if info.source == "@" .. file and (info.currentline or 0) > 0 then
        return file .. ":" .. info.currentline .. ": " .. msg
      end
    end
    return file .. ": " .. msg
  end
end

-- Runs one script of the text folder. A script that fails stops the start: a game with part of
-- its rules would play wrongly, so the error goes on to the program with its file and line.
local function run_text(rel)
  local file = text_root .. rel
  local chunk, err = loadfile(file)
  if not chunk then
    error(tostring(err), 0)
  end
  local ok, run_err = xpcall(chunk, located(file))
  if not ok then
    error(run_err, 0)
  end
end

-- Layout widths that the program reads after this script.
_itm_desc_w = 320
_hlp_tree_w = 400

-- Rule records with their English texts, read once; a translation's texts file may replace names.
local rule_files = { "conds", "pwrs", "langs", "rule_consts", "hrs", "clss", "races", "mons", "itms", "itm_texts",
                     "itm_types", "enchs", "potions", "act_grps", "skls", "blds", "loc_maps",
                     "wld", "guild", "arn_upds", "cft_rcps" }

for _, name in ipairs(rule_files) do
  run_text("en/" .. name .. ".lua")
end

-- Text files of each language folder. English defines every key; a translation replaces what it
-- has and leaves the rest in English.
local text_files = { "texts", "maps", "rules_vocab", "menus", "roster", "wld_texts", "bank", "state_texts",
                     "bag_ui", "unit_names", "u_sheet", "pwr_texts", "tip_texts", "rewards", "u_dlg", "lvup", "arena", "sites", "tuts", "cfg",
                     "sheet_texts", "btl_stats", "wld_ptys", "wld_scene", "shop", "town_svcs", "pc_mgr", "cft", "u_ctx_menu",
                     "skl_op", "dgn", "dbg_menu",
                     "loc_scn", "loc_sites", "tlk", "qst", "adv_evts",
                     "prep_dlgs", "sup_hlp", "mm_opts", "guild_lv", "aqst", "chr_texts",
                     "jobs", "job_prog", "job_trk", "npcs", "npcs_town", "guild_svc",
                     "buss", "bus_stl", "bus_evts", "bus_txt", "bus_spc", "bus_cmd",
                     "bus_found", "bus_list" }

for _, name in ipairs(text_files) do
  run_text("en/" .. name .. ".lua")
end
if lang and lang ~= "en" then
  for _, name in ipairs(text_files) do
    -- A translation need not have every file; one it has must run.
    local f = io.open(text_root .. lang .. "/" .. name .. ".lua", "r")
    if f then
      f:close()
      run_text(lang .. "/" .. name .. ".lua")
    end
  end
end
