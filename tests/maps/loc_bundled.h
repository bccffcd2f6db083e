// Bundled local maps: the program's scripts opened from a copy of its text folder, the items
// loaded (their lists fill the tile groups) and the local map tables read as the start-up reads
// them; everything is dropped again by the matching drop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/lua_test_util.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "maps/loc_tpl.h"
#include "support/test_env.h"

// Loads the bundled local map tables into the program folder at dir, in a language; gives what the
// loading wrote to the developer output.
inline std::string loc_bundled_load(const std::filesystem::path& dir, const char* lang = "en")
{
    std::filesystem::copy(test_env::bundled_program_dir() / "text", dir / "text",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    std::ofstream(dir / "config.ini") << "[Main]\nlang=" << lang << "\n";
    debug_capture_t cap;
    script_context().close();
    // The language is chosen once a run: chosen again from the new configuration.
    lang_reset();
    lua_open_all();
    itm_db_clear();
    itm_base_reset();
    items_bind();
    load_itms();
    load_loc_maps();
    return cap.all();
}

// Drops what loc_bundled_load loaded (the hooks are the caller's to put back).
inline void loc_bundled_drop()
{
    loc_maps_clear();
    loc_tile_pics_clear();
    itm_db_clear();
    itm_base_reset();
    script_context().close();
    config_close();
}
