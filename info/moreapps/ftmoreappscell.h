#pragma once

#include "toolkit/list/listrow.h"

#include <QImage>
#include <QPointer>

#include <optional>

class FTButtonCell;
class FTMoreAppsCell;
class FTStarView;
class ImageView;
class QAbstractButton;
class QLabel;

// What a more-apps row tells its list. Both calls come later, on the main
// thread, and only while the row still has its delegate.
class FTMoreAppsCellDelegate
{
public:
    virtual ~FTMoreAppsCellDelegate() = default;
    virtual void moreAppsCellButtonPressed(FTMoreAppsCell * /*cell*/, QAbstractButton * /*button*/) {}
    virtual void moreAppsCellHeightCalculated(FTMoreAppsCell * /*cell*/, double /*height*/, int /*tag*/) {}
};

// A row of the more-apps list: icon, name (up to two lines), developer, five
// rating stars with the number of ratings, the action button, and below
// them the description or up to two screenshots. Laid out in code from the
// same rules as the product's constraints; once its description or a
// screenshot is in place it reports how tall it has become. After the
// list's interrupt post (kInterruptLoadingKey) it has no delegate.
class FTMoreAppsCell : public ListRow
{
public:
    static inline const QString kInterruptLoadingKey = QStringLiteral("FTMoreAppsInterruptLoadingKey");
    static inline const QString kReuseIdentifier = QStringLiteral("AppCell");
    static QColor darkGray() { return QColor::fromRgbF(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1.0f); }

    explicit FTMoreAppsCell(QWidget *parent = nullptr);
    ~FTMoreAppsCell() override;

    void setDelegate(FTMoreAppsCellDelegate *delegate) { m_delegate = delegate; }
    FTMoreAppsCellDelegate *delegate() const { return m_delegate; }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    void showButton(bool show);
    bool isButtonShown() const { return m_showButton; }
    void setNumberOfStars(double rating);
    void setTextDescription(const QString &text);
    void setPortraitScreenshot(const QImage &image, int position);
    void setLandscapeScreenshot(const QImage &image);
    // The description's height (0: none shown).
    void setDescriptionHeight(double height);
    void setSelectionStyleNone(bool none) { m_selectionNone = none; }
    bool isSelectionStyleNone() const { return m_selectionNone; }
    // Screenshots gone and hidden, as the list fills a row.
    void resetScreenshots();
    // A thin line along the bottom, from the icon's leading edge.
    void setSeparatorVisible(bool visible);
    bool isSeparatorVisible() const;

    void prepareForReuse() override;
    // Lays the row out from its state (layoutSubviews).
    void layoutSubviews();

    ImageView *imageViewIcon() const { return m_icon; }
    QLabel *labelTitle() const { return m_title; }
    QLabel *labelSubtitle() const { return m_subtitle; }
    QLabel *labelReviewsCount() const { return m_reviewsCount; }
    QLabel *labelDescription() const { return m_description; }
    FTButtonCell *buttonAction() const { return m_button; }
    FTStarView *star(int index) const { return m_stars[index]; }
    QWidget *viewScreenshots() const { return m_screenshots; }
    ImageView *imageViewScreenshotLandscape() const { return m_landscape; }
    ImageView *imageViewScreenshotPortrait1() const { return m_portrait1; }
    ImageView *imageViewScreenshotPortrait2() const { return m_portrait2; }
    double titleHeight() const { return m_titleHeight; }
    double descriptionHeight() const { return m_descriptionHeight; }
    bool isFirstPortraitAtLeft() const { return m_portrait1Left; }

    // The wide screenshot's width by height on a phone: 16:9 in single precision.
    static double phoneLandscapeRatio() { return double(16.0f / 9.0f); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buttonPressed();
    void reportHeightFrom(QWidget *view);

    FTMoreAppsCellDelegate *m_delegate = nullptr;
    int m_tag = 0;
    bool m_showButton = false;
    bool m_selectionNone = false;
    double m_titleHeight = 8;
    double m_descriptionHeight = 0;
    double m_buttonWidth = 50;
    // Width by height set by the last screenshots; none at first.
    std::optional<double> m_areaRatio;
    std::optional<double> m_portraitRatio;
    std::optional<double> m_landscapeRatio;
    bool m_portrait1Left = false;

    ImageView *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
    QLabel *m_reviewsCount;
    FTButtonCell *m_button;
    FTStarView *m_stars[5];
    QWidget *m_screenshots;
    ImageView *m_landscape;
    ImageView *m_portrait1;
    ImageView *m_portrait2;
    QLabel *m_description;
    QWidget *m_separator;
};
