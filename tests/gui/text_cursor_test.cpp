// The text cursor over editable text: the edit field and the editable memo ask for it in their
// per-frame update, and the frame's end shows it; read-only text and the space beside it do not.
#include <functional>
#include <memory>

#include "app/cursors.h"
#include "app/run_loop.h"
#include "gui/edt.h"
#include "gui/mmo.h"
#include "wnd_kit.h"

namespace {

class TextCursorTest : public WndRenderKit {
protected:
    void TearDown() override
    {
        free_cursors();  // the number shown starts over for the next test
        WndRenderKit::TearDown();
    }
    // Editable memo at (100, 100), 300 x 200.
    emo_t* make_emo(uint32_t ex)
    {
        auto e = std::make_unique<emo_t>();
        rect_t r{100, 100, 300, 200};
        ui_setup_wnd(e.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        emo_t* raw = ui_create_reg(std::move(e));
        raw->ex_style = ex;
        raw->set_text(Str(u"some words"), true);
        lay_out_in_parent(raw);
        return raw;
    }
    // Edit field at (100, 100), 300 x 30.
    static _edt_t* make_edt(uint32_t ex)
    {
        _edt_t* e = ui_new_edt(nullptr, 0, 100, 100, 300, 30);
        e->ex_style = ex;
        e->set_text(Str(u"some words"), true);
        lay_out_in_parent(e);
        return e;
    }
};

TEST_F(TextCursorTest, OneFrameOverEditableTextShowsTheTextCursor)
{
    struct row_t {
        const char* what;       // what the row shows
        bool memo;              // memo, else edit field
        uint32_t ex;            // extended style
        int x, y;               // mouse
        int cursor;             // cursor shown after the frame
    };
    const row_t rows[] = {
        {"over an edit field", false, 0, 150, 110, 1},
        {"over a read-only edit field", false, ex_edt_read_only, 150, 110, 0},
        {"beside an edit field", false, 0, 600, 110, 0},
        {"over a memo's text", true, 0, 150, 120, 1},
        {"over a read-only memo", true, 0x1, 150, 120, 0},
        {"beside a memo", true, 0, 600, 120, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        wnd_t* w = r.memo ? static_cast<wnd_t*>(make_emo(r.ex)) : make_edt(r.ex);
        input.pos = {r.x, r.y};
        step_frame();
        EXPECT_EQ(cursor_shown(), r.cursor);
        ui_destroy_wnd(w);
        step_frame();
        EXPECT_EQ(cursor_shown(), 0) << "the cursor goes back once the text is gone";
    }
}

}  // namespace
