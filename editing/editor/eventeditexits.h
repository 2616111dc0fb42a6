#pragma once

// What the event editor's parts ask of the editor: whether a way out has
// been taken, quick mode, and the ways out they start (quick mode's save,
// the cancel, the delete with its questions, the close). The editor answers
// it. Main thread only.
class EventEditExits
{
public:
    // A way out (or Back) has been taken; the editor takes no more input.
    virtual bool isClosed() const = 0;
    virtual bool flgQuickMode() const = 0;

    // Saves as Done does; a save the store refuses leaves the editor open in
    // full mode with its input.
    virtual void saveInQuickMode() = 0;
    // The cancel: the held sub-screens told, the lists reloaded, closed.
    virtual void tapClose() = 0;
    // Deletes after asking (which occurrences, or whether at all).
    virtual void tapDelete() = 0;
    // Closes: popped when it was pushed, else dismissed.
    virtual void closeView() = 0;

protected:
    ~EventEditExits() = default;
};
