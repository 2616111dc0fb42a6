#pragma once

class QWidget;

// What the postpone menu hands to other applications: the link button's
// linked application, the right swipe's share and the up swipe's tweet. The
// menu calls these only when the settings switch them on; without a hand-over
// they do nothing.
class PostponeHandOver
{
public:
    virtual ~PostponeHandOver() = default;

    // The linked application of USERDEF_VRL_LINK_ON, for the wrapper's
    // selectedEvent; sender (the link button, or none) pops.
    virtual void tapVintrel(QWidget *sender) = 0;
    // The share sheet (the right swipe on the first page).
    virtual void shareEvent() = 0;
    // The tweet (the up swipe).
    virtual void tweetEvent() = 0;
};
