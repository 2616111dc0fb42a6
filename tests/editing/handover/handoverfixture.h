#pragma once

// The hand-over over the real postpone menu and day lists, driven with the
// mouse on the stepping clock: URLs go to a recording route that says
// whether an application would take them; sheets to the recording presenter;
// toasts are collected. The clock stands at Wednesday 20 March 2024, 10:00.

#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "editing/handover/eventhandover.h"
#include "editing/handover/handoverdialog.h"
#include "editing/handover/handoverurls.h"
#include "tests/editing/postpone/postponefixture.h"
#include "tests/support/recordingurlopening.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

class HandOverTest : public PostponeMenuTest
{
protected:
    void SetUp() override
    {
        PostponeMenuTest::SetUp();
        UrlOpening::install(urls);
        NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_TOAST_CALL,
                                                        [this](const QVariantMap &info) {
                                                            postedToasts << info.value(PostNames::toastMessage).toString();
                                                        });
        QApplication::clipboard()->clear();
    }

    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        UrlOpening::install(nullptr);
        StyleInputs::setPadOverride(false);
        PostponeMenuTest::TearDown();
    }

    EventHandOver &handOver() const { return *static_cast<EventHandOver *>(menu->handOver()); }

    // The last banner's text; empty when none was shown.
    static QString banner() { return RNNotificationView::sharedInstance()->message(); }

    // A click on a dialog's button by its title.
    void clickButton(HandOverDialog *dialog, const QString &title)
    {
        ASSERT_NE(dialog, nullptr);
        QPushButton *button = dialog->button(title);
        ASSERT_NE(button, nullptr) << title.toStdString();
        click(button);
    }

    static QStringList urlTexts(const QList<QUrl> &urls)
    {
        QStringList out;
        for (const QUrl &url : urls)
            out << QString::fromLatin1(url.toEncoded());
        return out;
    }

    static QString encoded(const std::optional<QUrl> &url) { return url ? QString::fromLatin1(url->toEncoded()) : QString(); }

    std::shared_ptr<RecordingUrlOpening> urls = std::make_shared<RecordingUrlOpening>();
    QStringList postedToasts;
};
