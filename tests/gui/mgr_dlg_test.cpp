// The manager dialog with a fake derived manager: the refill on each modal start (every record of
// the earlier run released, the matching files of every folder loaded), the buttons and when they
// are enabled, deleting with and without checked items, and the release when the dialog goes.
#include <filesystem>
#include <fstream>
#include <set>

#include <lua.hpp>

#include "app/run_loop.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/box.h"
#include "gui/mgr_dlg.h"
#include "wnd_kit.h"

namespace {

namespace fs = std::filesystem;

// A record of the fake manager: the stem of its file.
struct fake_rec_t {
    std::string name;
};

// Fake manager: records named by their files; files starting with "bad" do not load.
class fake_mgr_t : public mgr_dlg_t {
public:
    std::set<fake_rec_t*> live;     // records made and not released
    std::vector<std::string> log;   // deletes, releases and edits in order
    int made = 0;                   // records made by the new button

    void* new_rec() override { return keep("new" + std::to_string(++made)); }
    void release_rec(void* rec) override
    {
        auto* r = static_cast<fake_rec_t*>(rec);
        EXPECT_EQ(live.erase(r), 1u) << "released twice or never made";
        log.push_back("release " + r->name);
        delete r;
    }
    bool edit_rec(void* rec) override
    {
        log.push_back("edit " + static_cast<fake_rec_t*>(rec)->name);
        return true;
    }
    void* load_rec(const Str& file) override
    {
        const std::string stem = fs::path(u8(file)).stem().string();
        return stem.rfind("bad", 0) == 0 ? nullptr : keep(stem);
    }
    void delete_rec(void* rec) override { log.push_back("delete " + static_cast<fake_rec_t*>(rec)->name); }
    Str rec_desc(void* rec) override { return S(static_cast<fake_rec_t*>(rec)->name.c_str()); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const li_t* it : list->items)
            out.push_back(static_cast<fake_rec_t*>(it->data)->name);
        return out;
    }

private:
    fake_rec_t* keep(const std::string& name)
    {
        auto* r = new fake_rec_t{name};
        live.insert(r);
        return r;
    }
};

class MgrDlgTest : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        sc_t& sc = script_context();
        sc.lua_ex_t::open();
        ASSERT_EQ(luaL_dostring(sc.L, "cfm_del_sel_item = 'Delete them?'\n"), 0);
        for (const char* f : {"pcs/b.chr", "pcs/a.chr", "pcs/old/c.chr", "pcs/bad.chr", "pcs/a.txt", "more/d.chr"})
            touch(f);
        app_hooks().layout = [this] {
            if (++frames > 300) {
                end_modal(modal_quit);
                return;
            }
            wnd_t* top = modal_top();
            if (auto* box = dynamic_cast<mmo_dlg_t*>(top)) {
                EXPECT_EQ(u8(box->msg_lbl->text()), "Delete them?");
                ++asked;
                end_modal(answer);
            } else if (top == mgr && script) {
                auto s = std::move(script);
                s();
                end_modal(modal_cancel);
            }
        };
        auto d = std::make_unique<fake_mgr_t>();
        rect_t r{0, 0, 1280, 800};
        ui_setup_wnd(d.get(), ws_hidden, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->pattern = Str(u"*.chr");
        d->folders = {path_of("pcs"), path_of("more")};
        mgr = ui_create_reg(std::move(d));
    }
    void TearDown() override
    {
        script_context().close();
        WndRenderKit::TearDown();
    }
    void touch(const std::string& rel)
    {
        fs::create_directories((prog.path() / rel).parent_path());
        std::ofstream(prog.path() / rel) << "x";
    }
    Str path_of(const std::string& rel) const { return S((prog.path() / rel).string().c_str()); }
    // Runs the dialog once with a script for its first frame.
    void run(std::function<void()> s)
    {
        script = std::move(s);
        mgr->run_modal(0, 0);
    }
    // Buttons enabled after a frame update: edit, delete, check all.
    std::vector<bool> enabled()
    {
        mgr->update();
        return {!mgr->edit_btn->has_style(ws_disabled), !mgr->del_btn->has_style(ws_disabled),
                !mgr->chk_all_btn->has_style(ws_disabled)};
    }

    fake_mgr_t* mgr = nullptr;
    std::function<void()> script;  // what the first frame of a run does
    int32_t answer = modal_ok;     // the confirmation's answer
    int asked = 0;                 // confirmations shown
    int frames = 0;
};

TEST_F(MgrDlgTest, EachRunReloadsTheFilesAndReleasesTheRecordsOfTheLast)
{
    std::vector<std::string> first;
    std::string desc;
    run([&] {
        first = mgr->names();
        desc = u8(mgr->dsc_pane->text());
    });
    // Sub-folders too, every folder in turn; other files and refused ones left out.
    EXPECT_EQ(first, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(mgr->list->sel, 0);
    EXPECT_EQ(desc, "a");
    EXPECT_EQ(mgr->live.size(), 4u);

    touch("more/e.chr");
    mgr->log.clear();
    run([] {});
    EXPECT_EQ(mgr->log, (std::vector<std::string>{"release a", "release b", "release c", "release d"}));
    EXPECT_EQ(mgr->names(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(mgr->live.size(), 5u);

    ui_destroy_wnd(mgr);
    idle(1);
}

TEST_F(MgrDlgTest, ButtonsFollowTheListAndDeleteTakesTheCheckedItems)
{
    std::vector<std::vector<bool>> seen;
    run([&] {
        seen.push_back(enabled());  // item 0 marked, nothing checked
        mgr->list->item_at(1)->flags |= lif_checked;
        mgr->list->item_at(3)->flags |= lif_checked;
        seen.push_back(enabled());
        click_wnd(mgr->del_btn);
        click_wnd(mgr->chk_all_btn);  // none checked: all
        EXPECT_EQ(mgr->list->count_checked(), 2);
        click_wnd(mgr->chk_all_btn);  // some checked: none
        EXPECT_EQ(mgr->list->count_checked(), 0);
        click_wnd(mgr->chk_all_btn);
        click_wnd(mgr->del_btn);
        seen.push_back(enabled());  // empty list
        click_wnd(mgr->new_btn);    // the only item: selected
        EXPECT_EQ(mgr->list->sel, 0);
        click_wnd(mgr->new_btn);
        EXPECT_EQ(mgr->list->sel, 0);
    });
    const std::vector<std::vector<bool>> want{
        // edit, delete, check all
        {true, false, true},
        {true, true, true},
        {false, false, false},
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(mgr->log, (std::vector<std::string>{"delete b", "release b", "delete d", "release d", "delete a",
                                                  "release a", "delete c", "release c"}));
    EXPECT_EQ(mgr->names(), (std::vector<std::string>{"new1", "new2"}));
}

TEST_F(MgrDlgTest, DeleteWithNothingCheckedAsksAndChangesNothing)
{
    std::vector<std::string> after;
    run([&] {
        click_wnd(mgr->del_btn);  // disabled: a click does not reach it
        mgr->on_child_cmd(mgr->del_btn);
        after = mgr->names();
    });
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(mgr->log.empty());
    EXPECT_EQ(after, (std::vector<std::string>{"a", "b", "c", "d"}));

    // Refused confirmation: nothing goes either.
    answer = modal_cancel;
    run([&] {
        mgr->list->set_all_checks(true);
        mgr->update();
        mgr->log.clear();
        click_wnd(mgr->del_btn);
        after = mgr->names();
    });
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(mgr->log.empty());
    EXPECT_EQ(after, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(MgrDlgTest, EditRefreshesTheDescriptionAndDestroyReleasesEverything)
{
    std::string desc;
    run([&] {
        click_item(mgr->list, 2);
        mgr->dsc_pane->set_text(Str(), true);
        click_wnd(mgr->edit_btn);
        desc = u8(mgr->dsc_pane->text());
    });
    EXPECT_EQ(mgr->log, (std::vector<std::string>{"edit c"}));
    EXPECT_EQ(desc, "c");
    fake_mgr_t* gone = mgr;
    EXPECT_EQ(gone->live.size(), 4u);
    // The destroy message releases every listed record before the window goes.
    gone->notify({UI_DESTROY});
    EXPECT_TRUE(gone->live.empty());
    EXPECT_EQ(gone->list->count(), 0);
}

}  // namespace
