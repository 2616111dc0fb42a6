#pragma once

#include "info/moreapps/ftmoreappsviewcontroller.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The one presenter of the more-apps list: it makes the list, wraps it in an
// FTMoreAppsNavigationController shown as a sheet over the presenting
// screen, hands it its title and options, and turns the list's calls into
// optional blocks. Main thread only.
class FTMoreApps : public FTMoreAppsViewControllerDelegate
{
public:
    static FTMoreApps &sharedManager();

    void presentMoreAppsInViewController(QWidget *presenting, const QString &developerId, int descriptionType,
                                         std::function<void()> completion = {});
    void presentMoreAppsInViewController(QWidget *presenting, const QStringList &appIds, int descriptionType,
                                         std::function<void()> completion = {});
    void presentMoreAppsViewController(FTMoreAppsViewController *list, QWidget *presenting,
                                       std::function<void()> completion = {});

    void setShowActionButton(bool show);
    bool showActionButton() const { return m_showActionButton; }
    void setShowPrice(bool show);
    bool showPrice() const { return m_showPrice; }
    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setWillDismissBlock(std::function<void()> block) { m_willDismissBlock = std::move(block); }
    void setDidDismissBlock(std::function<void()> block) { m_didDismissBlock = std::move(block); }
    void setDidSelectAppBlock(std::function<void(qint64 trackId)> block) { m_didSelectAppBlock = std::move(block); }
    // The list shown now, or nullptr.
    FTMoreAppsViewController *moreAppsVC() const { return m_moreAppsVC; }

    // FTMoreAppsViewControllerDelegate.
    void willDismissMoreAppsViewController(FTMoreAppsViewController *list) override;
    void didDismissMoreAppsViewController(FTMoreAppsViewController *list) override;
    void moreAppsViewControllerDidSelectApp(FTMoreAppsViewController *list, qint64 trackId) override;

    FTMoreApps(const FTMoreApps &) = delete;
    FTMoreApps &operator=(const FTMoreApps &) = delete;

private:
    FTMoreApps() = default;

    bool m_showActionButton = false;
    bool m_showPrice = false;
    std::function<void()> m_willDismissBlock;
    std::function<void()> m_didDismissBlock;
    std::function<void(qint64)> m_didSelectAppBlock;
    QString m_title;
    QPointer<FTMoreAppsViewController> m_moreAppsVC;
};
