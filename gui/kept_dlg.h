// Kept dialog: a dialog made once and kept for the run, whose holder forgets it when the window
// list frees it.
#pragma once

template <class T>
class kept_dlg_t : public T {
public:
    explicit kept_dlg_t(T** holder) : holder_(holder) {}
    ~kept_dlg_t() override
    {
        if (holder_ && *holder_ == this)
            *holder_ = nullptr;
    }

private:
    T** holder_;  // the pointer that names the dialog
};
