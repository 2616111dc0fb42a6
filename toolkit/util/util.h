#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

// Small operations that many parts share. Holds no state: each user makes
// its own. Everything runs on the caller's thread except alertMsg(), which may
// be called from any thread; screenshot() and stopAllAnimationsWithView()
// touch widgets and belong to the main thread.
class Util
{
public:
    // The key in the standard user defaults that, when non-zero, hides every
    // banner message. Nothing in the application writes it.
    static constexpr const char *kHiddenInfoKey = "SETTINGS_HIDDENINFO";

    // A one-line message that needs no answer, as the in-app banner (title
    // "info", 10 s). Waits until the banner call has run on the main thread.
    void alertMsg(const QString &text) const;
    void alertMsgExec(const QString &text) const;

    // A new UUID: 36 characters, upper-case hexadecimal in groups 8-4-4-4-12.
    QString getUUID() const;
    bool isLaterIOS6() const { return true; }

    // The element at index; nullopt for no array or an index out of range.
    template<class T>
    std::optional<T> objectAtIndex(qsizetype index, const QList<T> *array) const
    {
        if (!array || index < 0 || index >= array->size())
            return std::nullopt;
        return array->at(index);
    }

    // Whether the device is taken to draw shadows smoothly.
    bool isShadowAvailable() const;

    // The key window rendered at its own size (the screen of the phone) at scale 1.
    QImage screenshot() const;

    // Size of text in font laid out in lines within size: the widest line and
    // the height of the lines that fit. Not rounded.
    QSizeF sizewithFont(const QFont &font, const QString &text, const QSizeF &size) const;

    // Removes the running animations of view's layer and of its direct children's.
    void stopAllAnimationsWithView(QWidget *view) const;

    QString getMyScheme() const { return QStringLiteral("plovik3://"); }
    QString getMyScheme_TE_getsn() const { return QStringLiteral("plovik3-get-snippets-xc"); }
    QString getMyScheme_XCallback_getsn() const { return QStringLiteral("plovik-x-callback"); }

    // The text with its percent escapes decoded as UTF-8; nullopt when an
    // escape is malformed or the bytes are no UTF-8.
    std::optional<QString> decodeUrlStr(const QString &text) const;

    // The store's review page of this application, 0.2 s from now (a delayed
    // run that outlives its caller). The marker under kReviewedKey is written
    // only once the page was opened: without a store address the offline
    // toast shows and nothing is marked.
    void doReview() const;
    // Opens the review page now; whether it opened.
    bool doReview2() const;
    // Whether the user was once sent to the review page.
    bool isReviewed() const;
    // The review page; nullopt while the store's address or the product's
    // identifier is unset.
    static std::optional<QUrl> reviewPageUrl();

    static constexpr const char *kReviewedKey = "USERDEF_REVIEWED";
    static constexpr double kReviewDelaySeconds = 0.2;
};
