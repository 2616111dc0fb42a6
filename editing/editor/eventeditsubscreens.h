#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class TLSideSlide;

// The sub-screens of the event editor: each comes in by the editor's side
// slide (or the stack's own way on a tablet, where there is none), from the
// editor or from a sub-screen of it. Those the editor holds are told once,
// when the editor is cancelled, as a cancel of their own would tell it.
// Main thread only.
class EventEditSubScreens
{
public:
    enum class Slot { DataEdit = 0, ItemSelect, ChoiceCal, TextView };

    void setSlide(TLSideSlide *slide) { m_slide = slide; }
    TLSideSlide *slide() const { return m_slide; }

    // Presents screen by the slide over opener.
    void present(QWidget *opener, QWidget *screen, bool animated = true);

    // Keeps a sub-screen until the editor closes; cancel is what the editor's
    // own cancel does to it (its completion with nothing), run once.
    void hold(Slot slot, QWidget *screen, std::function<void()> cancel);
    void release(Slot slot);
    QWidget *held(Slot slot) const;
    // Tells every held sub-screen that it was cancelled, in the order of the slots.
    void cancelAll();

    // Takes a presented sub-screen away (nothing when it is not the top one
    // any more); after runs once the screen below is back on top, or at
    // once when there was nothing to take away.
    static void dismiss(QWidget *screen, bool animated = true, std::function<void()> after = {});

private:
    struct Held
    {
        QPointer<QWidget> screen;
        std::function<void()> cancel;
    };

    TLSideSlide *m_slide = nullptr;
    std::array<Held, 4> m_held;
};
