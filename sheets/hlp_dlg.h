// The help browser: one modal window with a tree of topics and the selected topic's text, read
// from the Lua table "hlp" and generated from the rules (builds, abilities, races, feats, spells);
// kept for the run with its history, and opened from the menus, help links and help keys.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"
#include "gui/dlg.h"

class mmo_t;
class sc_t;
class tv_t;
struct ti_t;

// Topic flags: the text is shown without word wrap.
inline constexpr int32_t hlp_tf_no_wrap = 0x1;
// Add-topic flags: the text gets the caption as its heading; no own-heading mark; one more indent.
inline constexpr int32_t hlp_at_heading = 0x2;
inline constexpr int32_t hlp_at_plain = 0x4;
inline constexpr int32_t hlp_at_indent = 0x8;
// Go-to flags: make it visible; record it in the history.
inline constexpr int32_t hlp_go_show = 0x1;
inline constexpr int32_t hlp_go_record = 0x2;

// Text item: one topic, its texts, the tree item that shows it and its flags.
class text_item_t : public text2_t {
public:
    ti_t* item = nullptr;  // the tree item
    int32_t flags = 0;     // hlp_tf_*
};

// Message dialog: the help browser.
class msg_dlg_t : public dlg2_t {
public:
    tv_t* tree = nullptr;                              // the topics
    mmo_t* panel = nullptr;                            // the selected topic's text
    bool found = false;                                // the topic asked for at opening was found
    Str asked;                                         // the topic asked for at opening
    std::vector<std::unique_ptr<text_item_t>> topics;  // every topic, in tree order of adding
    std::vector<Str> history;                          // visited topic keys
    int32_t hist_pos = -1;                             // current entry of the history
    uint32_t arrow_down_mods = 0;                      // modifiers Left or Right went down with

    ~msg_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;

    // Load topics: the script "text/hlp", its table "hlp", then the generated topics.
    void load_topics();
    // Add topic: a generated topic under a parent item (hlp_at_* flags); returns it.
    text_item_t* add_topic(const Str& key, const Str& caption, const Str& text, ti_t* parent, int32_t flags);
    // Go to: selects the topic of a (mapped) key; false when not found or already selected.
    bool go_to(const Str& key, int32_t flags);
    // Push history: a key appended (empty ones not) and made current.
    void push_history(const Str& key);
    // On key: Alt+Left and Alt+Right at their release move in the history; true when handled.
    bool on_key(const ui_msg_t& m);
    // Topic text: what the panel shows for a topic.
    Str topic_text(const text_item_t& t) const;
    // Topic of a tree item (none for none).
    static text_item_t* topic_of(const ti_t* item);
    // Topic by key: the first with exactly that key; none when none.
    text_item_t* topic_by_key(const Str& key) const;

private:
    // Generated topics under one read topic, by its key.
    void gen_topics(const text_item_t& t);
    void gen_feats(ti_t* parent);
    void gen_spls(ti_t* parent);
    // Shows the selected topic; records it when the selection came from the player's input.
    void on_sel(intptr_t cause);
    // Modal start: the topic asked for (or the last one at the first opening), else the first.
    void on_modal_start();
};

// Help entry: one entry of the table "hlp" as read, before it has its tree item.
struct hlp_entry_t {
    std::unique_ptr<text_item_t> topic;  // its texts and flags
    int32_t lv = 0;                      // depth as given
    bool open = false;                   // children shown at first
    bool has_d_hdr = false;              // the text brings its own heading
};
// Help read entries: the entries of the Lua table "hlp" in the table's order; entries that are no
// tables are skipped with a developer line.
std::vector<hlp_entry_t> hlp_read_entries(sc_t& sc);
// Help tree parents: each entry's parent entry by the depths (-1: the root). A depth that grows
// takes the entry before as its parent (the first entry stays at the root); a depth the entries
// skipped takes the parent of the nearest lower depth that is set.
std::vector<int32_t> hlp_tree_parents(const std::vector<int32_t>& depths);
// Help link key: the topic key of a link "hlp:<key>"; false for any other link.
bool hlp_link_key(const Str& link, Str& key);

// New message dialog: made, set up on the desktop, created and registered.
msg_dlg_t* new_msg_dlg(const Str& caption, intptr_t value, int32_t w, int32_t h, uint32_t style);
// Help show: opens the browser at a topic, or moves the running browser there; whether it was found.
bool hlp_show(const Str& key);
// Help link handler: "hlp:<key>" opens the browser there (result into out); any other link is not taken.
bool hlp_link_handler(const Str& link, bool& out);
// Link id live: not empty, and neither "race_0" nor "cls_0".
bool link_id_live(const Str& id);
// Help key map: the topic a help key stands for (classes above 1000, the special skills, sub-skills).
Str hlp_map_key(const Str& key);
// Help running: the browser is shown modally.
bool hlp_running();
// Help browser: the one browser once made (none before).
msg_dlg_t* hlp_dlg();
// Help first opening: forget that the browser was opened (tests and a new run).
void hlp_first_reset();
// Help bind: the help hooks of the lower layers.
void hlp_dlg_bind();
