#include "info/moreapps/ftmoreapps.h"

#include "info/moreapps/ftmoreappsnavigationcontroller.h"

#include "core/foundation/mainthread.h"

FTMoreApps &FTMoreApps::sharedManager()
{
    static FTMoreApps manager;
    return manager;
}

void FTMoreApps::presentMoreAppsInViewController(QWidget *presenting, const QString &developerId,
                                                 int descriptionType, std::function<void()> completion)
{
    presentMoreAppsViewController(new FTMoreAppsViewController(developerId, descriptionType, this), presenting,
                                  std::move(completion));
}

void FTMoreApps::presentMoreAppsInViewController(QWidget *presenting, const QStringList &appIds,
                                                 int descriptionType, std::function<void()> completion)
{
    presentMoreAppsViewController(new FTMoreAppsViewController(appIds, descriptionType, this), presenting,
                                  std::move(completion));
}

void FTMoreApps::presentMoreAppsViewController(FTMoreAppsViewController *list, QWidget *presenting,
                                               std::function<void()> completion)
{
    m_moreAppsVC = list;
    auto *sheet = new FTMoreAppsNavigationController;
    list->setWindowTitle(m_title);
    list->setShowActionButton(m_showActionButton);
    list->setShowPrice(m_showPrice);
    QPointer<FTMoreAppsViewController> shown = list;
    sheet->setCloseRequestHandler([shown] {
        if (shown)
            shown->buttonDonePressed();
    });
    sheet->setRootScreen(list);
    sheet->presentOver(presenting);
    if (completion)
        MainThread::later(std::move(completion));
}

void FTMoreApps::setShowActionButton(bool show)
{
    m_showActionButton = show;
    if (m_moreAppsVC)
        m_moreAppsVC->setShowActionButton(show);
}

void FTMoreApps::setShowPrice(bool show)
{
    m_showPrice = show;
    if (m_moreAppsVC)
        m_moreAppsVC->setShowPrice(show);
}

void FTMoreApps::setTitle(const QString &title)
{
    m_title = title;
    if (m_moreAppsVC)
        m_moreAppsVC->setWindowTitle(title);
}

void FTMoreApps::willDismissMoreAppsViewController(FTMoreAppsViewController *)
{
    if (m_willDismissBlock)
        m_willDismissBlock();
}

void FTMoreApps::didDismissMoreAppsViewController(FTMoreAppsViewController *)
{
    if (m_didDismissBlock)
        m_didDismissBlock();
    m_moreAppsVC = nullptr;
}

void FTMoreApps::moreAppsViewControllerDidSelectApp(FTMoreAppsViewController *, qint64 trackId)
{
    if (m_didSelectAppBlock)
        m_didSelectAppBlock(trackId);
}
