#include "info/moreapps/ftmoreappscell.h"

#include "info/moreapps/ftbuttoncell.h"
#include "info/moreapps/ftstarview.h"
#include "info/widgets/infolook.h"

#include "toolkit/controls/imageview.h"
#include "toolkit/style/styleinputs.h"

#include "core/foundation/mainthread.h"
#include "core/foundation/notificationcenter.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTextLayout>

#include <cmath>

namespace {

// The fixed frame of the row's top: the icon and the block beside it.
constexpr double kIconLeft = 10;
constexpr double kIconTop = 8;
constexpr double kIconSide = 68;
constexpr double kTextLeft = kIconLeft + kIconSide + 10;
constexpr double kSubtitleHeight = 18;
constexpr double kStarSide = 9;
constexpr double kStarGap = 2;
// The block of title, subtitle and stars is centred between the top of the
// row and 6 points below the icon.
constexpr double kBlockBottom = kIconTop + kIconSide + 6;
constexpr double kDescriptionTop = kIconTop + kIconSide + 8;
constexpr double kAreaRatio = 1.125;
constexpr double kPortraitRatio = 0.5625;
constexpr double kLandscapeRatio = 1.7777777777777777;
constexpr double kHeightBelow = 20;

// The title's height: 18 for a title that fits on its line, else 34; more
// when the lines as laid out need it (the font that draws Japanese, say,
// has taller lines than the one asked for), so that no line is cut.
double titleHeightFor(const QString &text, const QFont &font, double width)
{
    const bool twoLines = QFontMetricsF(font).horizontalAdvance(text) > width;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    double laidOut = 0;
    layout.beginLayout();
    for (int lines = 0; lines < (twoLines ? 2 : 1); ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        laidOut += (lines > 0 ? std::max(0.0, QFontMetricsF(font).leading()) : 0.0) + line.height();
    }
    layout.endLayout();
    return std::max(twoLines ? 34.0 : 18.0, std::ceil(laidOut));
}

QRect rounded(double x, double y, double w, double h)
{
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(std::max(0.0, w))),
                 int(std::lround(std::max(0.0, h))));
}

QLabel *makeLabel(QWidget *parent, int pixelSize, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(InfoLook::font(pixelSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

ImageView *makeScreenshotView(QWidget *parent, bool bordered)
{
    auto *view = new ImageView(parent);
    view->setMode(ImageView::Mode::AspectFit);
    if (bordered)
        view->setBorder(QColor(0xaa, 0xaa, 0xaa), 0.5);
    return view;
}

} // namespace

FTMoreAppsCell::FTMoreAppsCell(QWidget *parent)
    : ListRow(kReuseIdentifier, parent), m_icon(new ImageView(contentView())),
      m_title(makeLabel(contentView(), 14, Qt::black)), m_subtitle(makeLabel(contentView(), 12, darkGray())),
      m_reviewsCount(makeLabel(contentView(), 11, darkGray())), m_button(new FTButtonCell(contentView())),
      m_screenshots(new QWidget(contentView())), m_landscape(makeScreenshotView(m_screenshots, false)),
      m_portrait1(makeScreenshotView(m_screenshots, true)), m_portrait2(makeScreenshotView(m_screenshots, true)),
      m_description(makeLabel(contentView(), 13, Qt::black)), m_separator(new QWidget(this))
{
    m_separator->setAutoFillBackground(true);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, QColor(0xc8, 0xc7, 0xcc));
    m_separator->setPalette(line);
    setSwipeEnabled(false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    contentView()->setAutoFillBackground(true);
    QPalette palette = contentView()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    contentView()->setPalette(palette);

    m_icon->setBorder(QColor(0xaa, 0xaa, 0xaa), 0.5);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (FTStarView *&star : m_stars)
        star = new FTStarView(2, contentView());
    // No empty screenshot frames until a screenshot comes.
    resetScreenshots();
    connect(m_button, &QPushButton::clicked, this, [this] { buttonPressed(); });

    NotificationCenter::defaultCenter().addObserver(this, kInterruptLoadingKey,
                                                    [this](const QVariantMap &) { m_delegate = nullptr; });
}

FTMoreAppsCell::~FTMoreAppsCell()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void FTMoreAppsCell::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    layoutSubviews();
}

void FTMoreAppsCell::prepareForReuse()
{
    ListRow::prepareForReuse();
    m_portrait1Left = false;
}

void FTMoreAppsCell::showButton(bool show)
{
    m_showButton = show;
    layoutSubviews();
}

void FTMoreAppsCell::layoutSubviews()
{
    const double width = contentView()->width();
    m_separator->setGeometry(int(kIconLeft), this->height() - 1, this->width() - int(kIconLeft), 1);
    m_separator->raise();
    m_icon->setGeometry(rounded(kIconLeft, kIconTop, kIconSide, kIconSide));
    m_icon->setCornerRadius(kIconSide / 4.5);

    const double textWidth = QFontMetricsF(m_button->font()).horizontalAdvance(m_button->text()) + 15.0;
    m_buttonWidth = m_showButton ? std::max(textWidth, 50.0) : 0.0;
    const double buttonLeft = width - 10 - m_buttonWidth;
    m_button->setGeometry(rounded(buttonLeft, kIconTop + kIconSide / 2 - 15, m_buttonWidth, 30));
    m_button->setVisible(m_buttonWidth > 0);

    const double titleWidth = buttonLeft - 10 - kTextLeft;
    const double block = m_titleHeight + kSubtitleHeight + 3 + kStarSide;
    const double top = (kBlockBottom - block) / 2;
    m_title->setGeometry(rounded(kTextLeft, top, titleWidth, m_titleHeight));
    m_subtitle->setGeometry(rounded(kTextLeft, top + m_titleHeight, titleWidth, kSubtitleHeight));
    const double starTop = top + m_titleHeight + kSubtitleHeight + 3;
    for (int i = 0; i < 5; ++i)
        m_stars[i]->setGeometry(rounded(kTextLeft + i * (kStarSide + kStarGap), starTop, kStarSide, kStarSide));
    // The count may run ten points under the button; it is centred on the
    // last star, as tall as its text.
    const double countLeft = kTextLeft + 5 * kStarSide + 4 * kStarGap + 5;
    const double countHeight = QFontMetricsF(m_reviewsCount->font()).height();
    m_reviewsCount->setGeometry(rounded(countLeft, starTop + kStarSide / 2 - countHeight / 2,
                                        buttonLeft + 10 - countLeft, countHeight));

    m_description->setGeometry(rounded(kIconLeft, kDescriptionTop, width - 20, m_descriptionHeight));
    const double areaTop = kDescriptionTop + m_descriptionHeight + 8;
    const double areaWidth = width - 20;
    const double areaHeight = areaWidth / m_areaRatio.value_or(kAreaRatio);
    m_screenshots->setGeometry(rounded(kIconLeft, areaTop, areaWidth, areaHeight));
    m_landscape->setGeometry(rounded(0, 0, areaWidth, areaWidth / m_landscapeRatio.value_or(kLandscapeRatio)));
    const double portraitHeight = areaHeight - 8;
    const double portraitWidth = portraitHeight * m_portraitRatio.value_or(kPortraitRatio);
    m_portrait1->setGeometry(
        rounded(m_portrait1Left ? 0 : (areaWidth - portraitWidth) / 2, 0, portraitWidth, portraitHeight));
    // The second stands flush with the area's right edge.
    const QRect second = rounded(0, 0, portraitWidth, portraitHeight);
    m_portrait2->setGeometry(second.translated(m_screenshots->width() - second.width(), 0));

    // Two lines for a title wider than its label, after this layout.
    QPointer<FTMoreAppsCell> self = this;
    MainThread::later([self] {
        if (!self)
            return;
        const double wanted = titleHeightFor(self->m_title->text(), self->m_title->font(), self->m_title->width());
        if (wanted != self->m_titleHeight) {
            self->m_titleHeight = wanted;
            self->layoutSubviews();
        }
    });
}

void FTMoreAppsCell::setNumberOfStars(double rating)
{
    static const int fills[9][5] = {
        {2, 0, 0, 0, 0}, {2, 1, 0, 0, 0}, {2, 2, 0, 0, 0}, {2, 2, 1, 0, 0}, {2, 2, 2, 0, 0},
        {2, 2, 2, 1, 0}, {2, 2, 2, 2, 0}, {2, 2, 2, 2, 1}, {2, 2, 2, 2, 2},
    };
    m_reviewsCount->show();
    for (FTStarView *star : m_stars)
        star->show();
    for (int step = 0; step < 9; ++step) {
        if (rating == 1.0 + step * 0.5) {
            for (int i = 0; i < 5; ++i)
                m_stars[i]->setFillMode(fills[step][i]);
            return;
        }
    }
    // Not an exact half step (no ratings, or in between): no stars, no count.
    m_reviewsCount->hide();
    for (FTStarView *star : m_stars)
        star->hide();
}

void FTMoreAppsCell::setTextDescription(const QString &text)
{
    m_description->setText(text);
    const int width = std::max(1, contentView()->width() - 20);
    const QRectF bounds = QFontMetricsF(m_description->font())
                              .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
    setDescriptionHeight(bounds.height() + 5.0);
    reportHeightFrom(m_description);
}

void FTMoreAppsCell::setDescriptionHeight(double height)
{
    m_descriptionHeight = height;
    layoutSubviews();
}

void FTMoreAppsCell::setSeparatorVisible(bool visible)
{
    m_separator->setVisible(visible);
}

bool FTMoreAppsCell::isSeparatorVisible() const
{
    return !m_separator->isHidden();
}

void FTMoreAppsCell::resetScreenshots()
{
    for (ImageView *view : {m_landscape, m_portrait1, m_portrait2}) {
        view->setImage(QImage());
        view->hide();
    }
}

void FTMoreAppsCell::setPortraitScreenshot(const QImage &image, int position)
{
    if (image.width() <= 0 || image.height() <= 0)
        return;
    m_landscape->setImage(QImage());
    if (position == 1) {
        m_portrait2->setImage(image);
        m_portrait2->show();
        m_portrait1Left = true;
    } else {
        m_portrait1->setImage(image);
        m_portrait1->show();
    }
    const double ratio = double(image.width()) / image.height();
    m_areaRatio = 2 * ratio;
    m_portraitRatio = ratio;
    layoutSubviews();
    reportHeightFrom(m_portrait1);
}

void FTMoreAppsCell::setLandscapeScreenshot(const QImage &image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return;
    m_portrait1->setImage(QImage());
    m_portrait2->setImage(QImage());
    m_landscape->setImage(image);
    m_landscape->show();
    m_landscapeRatio = StyleInputs::isPad() ? double(image.width()) / image.height() : phoneLandscapeRatio();
    layoutSubviews();
    reportHeightFrom(m_landscape);
}

void FTMoreAppsCell::reportHeightFrom(QWidget *view)
{
    QPointer<FTMoreAppsCell> self = this;
    QPointer<QWidget> measured = view;
    MainThread::later([self, measured] {
        if (!self || !measured || !self->m_delegate)
            return;
        const QRect frame(measured->mapTo(self->contentView(), QPoint(0, 0)), measured->size());
        self->m_delegate->moreAppsCellHeightCalculated(self, frame.y() + frame.height() + kHeightBelow, self->m_tag);
    });
}

void FTMoreAppsCell::buttonPressed()
{
    QPointer<FTMoreAppsCell> self = this;
    QPointer<QAbstractButton> button = m_button;
    MainThread::later([self, button] {
        if (self && self->m_delegate)
            self->m_delegate->moreAppsCellButtonPressed(self, button);
    });
}
