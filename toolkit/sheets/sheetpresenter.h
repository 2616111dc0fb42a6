#pragma once

#include "toolkit/sheets/alertpresenter.h"

class SheetView;

// The presenter that shows alerts and sheets as widgets laid over the host's
// window (SheetView).
class SheetPresenter : public AlertPresenter
{
public:
    void present(QWidget *host, const AlertRequest &request) override;
    bool isPresenting(const QWidget *host) const override;
    // The same, handing back the view (for the picture sheet and tests).
    static SheetView *show(QWidget *host, const AlertRequest &request, bool animated = true);
};
