#include "daylist/cells/rowcontent.h"

#include "core/calendar/eventmanager.h"
#include "core/dates/commondateformtools.h"
#include "core/foundation/localizer.h"
#include "daylist/cells/rootviewcell.h"
#include "daylist/host/daylistkeys.h"
#include "toolkit/controls/imageview.h"
#include "toolkit/controls/skinbutton.h"
#include "toolkit/controls/textlabel.h"
#include "toolkit/style/calendarcolor.h"
#include "toolkit/style/contrastratio.h"
#include "toolkit/style/styleinputs.h"
#include "toolkit/style/stylemanager.h"

#include <QHash>
#include <QImage>

namespace {

constexpr qreal kTickedTextAlpha = 0.3;
constexpr qreal kTickedBarAlpha = 0.2;
constexpr qint64 kSoonSeconds = 3600;
// Texts on a row want 4.5:1 over it, in every skin and state; aimed a little
// higher over the row's mean colour, for the shading across a row's image.
constexpr double kTextContrast = 5.0;

// The mean colour of an image, as it shows from a distance.
QColor averageColor(const QImage &image)
{
    static QHash<qint64, QColor> known;
    if (image.isNull())
        return Qt::transparent;
    const auto it = known.constFind(image.cacheKey());
    if (it != known.constEnd())
        return *it;
    const QColor mean = image.convertToFormat(QImage::Format_ARGB32)
                            .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .pixelColor(0, 0);
    known.insert(image.cacheKey(), mean);
    return mean;
}

QColor averageColor(const QBrush &brush)
{
    return brush.textureImage().isNull() ? brush.color() : averageColor(brush.textureImage());
}

} // namespace

void RowContent::dressNewRow(RootViewCell &row)
{
    row.setTag(RootViewCell::kUndressedTag);
    row.contentView()->setAutoFillBackground(true);
    row.btn1()->hide();
    row.btn2()->hide();
    row.btnStar()->raise();
}

void RowContent::applySkinIfChanged(RootViewCell &row)
{
    const StyleManager &sm = StyleManager::sharedManager();
    if (row.tag() == sm.styleType())
        return;
    row.lblName()->setFont(sm.cellNameTextFont().font());
    row.lblName()->setMaximumLines(3);
    row.lblNote()->setFont(sm.cellNoteTextFont().font());
    row.lblNote()->setMaximumLines(1);
    row.lblDate()->setFont(sm.celldateTextFont().font());
    row.lblDate()->setMaximumLines(2);
    row.btn2()->setBackgroundImage(sm.actionBtmImage());
    row.btn1()->setGeometry(sm.checkBtnFrame().toRect());
    row.bgimgV2()->setImage(sm.cellBackImage());
}

void RowContent::applySettings(RootViewCell &row)
{
    row.setThinColorBar(StyleInputs::integerSetting(DayListKeys::USERDEF_SETTINGS_CAL_COLOR_WIDTH) == 1);
    row.setNotesShown(StyleInputs::integerSetting(DayListKeys::USERDEF_SETTINGS_LISTNOTE) != 0);
    row.imgV1()->setCornerRadius(StyleManager::sharedManager().isFlatMode() ? 0 : 2);
    row.setSeparatorShown(StyleManager::sharedManager().tableCellSeparatorStyle() != 0);
}

RowBackState RowContent::backState(const CalendarEvent &event, bool ticked, int dayOffset, const QDateTime &now)
{
    if (ticked)
        return RowBackState::Ticked;
    if (event.isAllDay())
        return dayOffset < 0 ? RowBackState::Overdue : RowBackState::Plain;
    const qint64 ahead = now.msecsTo(event.startDate());
    if (ahead < 0)
        return RowBackState::Overdue;
    return ahead < kSoonSeconds * 1000 ? RowBackState::Soon : RowBackState::Plain;
}

QColor RowContent::backColor(RowBackState state, bool flatSkin)
{
    switch (state) {
    case RowBackState::Soon:
        return QColor::fromRgbF(0.8f, 0.6f, 0.1f, flatSkin ? 0.9f : 0.5f);
    case RowBackState::Overdue:
        return QColor::fromRgbF(0.8f, 0.4f, 0.3f, flatSkin ? 0.9f : 0.5f);
    case RowBackState::Ticked:
        return QColor::fromRgbF(0.f, 0.f, 0.f, flatSkin ? 0.1f : 0.3f);
    case RowBackState::Plain:
        break;
    }
    return Qt::transparent;
}

QColor RowContent::groundColor(RowBackState state)
{
    const StyleManager &sm = StyleManager::sharedManager();
    QColor ground = averageColor(sm.tableBackColor());
    ground.setAlpha(255);
    ground = ContrastRatio::over(averageColor(sm.cellBackImage().image), ground);
    SkinImage stateImage;
    if (state == RowBackState::Soon)
        stateImage = sm.cellBackImageYellow();
    else if (state == RowBackState::Overdue)
        stateImage = sm.cellBackImageRed();
    else if (state == RowBackState::Ticked)
        stateImage = sm.cellBackImageGray();
    const QColor top = stateImage.isNull() ? backColor(state, sm.isFlatMode()) : averageColor(stateImage.image);
    return ContrastRatio::over(top, ground);
}

QString RowContent::displayTitle(const CalendarEvent &event)
{
    if (StyleInputs::integerSetting(DayListKeys::USERDEF_SETTINGS_CALNODISP) == 1 && event.hasAlarms())
        return QStringLiteral("🔔%1").arg(event.title());
    return event.title();
}

QString RowContent::timeText(const CalendarEvent &event, bool searchMode)
{
    if (event.isAllDay())
        return searchMode ? CommonDateFormTools::formatStringFromDate2s(event.startDate())
                          : L(QStringLiteral("AllDay"));
    return searchMode ? CommonDateFormTools::formatStringFromDate1s(event.startDate())
                      : CommonDateFormTools::formatStringFromDate1(event.startDate());
}

void RowContent::fill(RootViewCell &row, const CalendarEvent &event, const RowContext &context)
{
    const StyleManager &sm = StyleManager::sharedManager();
    const auto manager = EventManager::sharedManager();

    row.setShownEvent(event);
    row.bgimgV1()->setImage(SkinImage());
    row.imgV1()->setFillColor(event.isNull() ? QColor(Qt::transparent) : CalendarColor::displayColor(event.calendar()));
    row.lblName()->setText(event.isNull() ? QString() : displayTitle(event));
    row.lblNote()->setText(event.notes());
    row.lblDate()->setText(event.isNull() ? QString() : timeText(event, context.searchMode));

    const bool ticked = !event.isNull() && manager->getCheckWithEvent(event, context.todayDate);
    const bool starsOn = StyleInputs::integerSetting(DayListKeys::USERDEF_STAR_HIDE) == 0;
    row.btn1()->setImage(ticked ? sm.checkBtnOnImage() : sm.checkBtnOffImage());
    row.setFlgChecked(ticked);
    // With stars switched off the star has no place on a row.
    row.btnStar()->setVisible(!ticked && starsOn && !event.isNull() && manager->canStarEvent(event));

    row.btn1()->setTag(context.eventIndex);
    row.btn2()->setTag(context.eventIndex);
    row.btnStar()->setTag(starsOn ? context.eventIndex : -1);
    row.btnStar()->setEnabled(starsOn);
    if (starsOn)
        row.btnStar()->setImage(!event.isNull() && manager->getStarWithEvent(event) ? sm.starBtnOnImage()
                                                                                       : sm.starBtnOffImage());

    row.lblName()->setTextAlpha(1);
    row.lblNote()->setTextAlpha(1);
    row.lblDate()->setTextAlpha(1);
    row.imgV1()->setOpacity(1);
    row.bgimgV1()->setFillColor(Qt::transparent);

    const RowBackState state =
        event.isNull() ? RowBackState::Plain : backState(event, ticked, context.dayOffset, context.now);
    SkinImage image;
    switch (state) {
    case RowBackState::Soon:
        image = sm.cellBackImageYellow();
        break;
    case RowBackState::Overdue:
        image = sm.cellBackImageRed();
        break;
    case RowBackState::Ticked:
        image = sm.cellBackImageGray();
        row.lblName()->setTextAlpha(kTickedTextAlpha);
        row.lblNote()->setTextAlpha(kTickedTextAlpha);
        row.lblDate()->setTextAlpha(kTickedTextAlpha);
        row.imgV1()->setOpacity(kTickedBarAlpha);
        break;
    case RowBackState::Plain:
        break;
    }
    if (!image.isNull())
        row.bgimgV1()->setImage(image);
    else
        row.bgimgV1()->setFillColor(backColor(state, sm.isFlatMode()));
    // The skin's inks, darker (or lighter) where the row's colour asks for it.
    const QColor ground = groundColor(state);
    row.lblName()->setTextColor(ContrastRatio::readableOn(sm.cellNameTextColor(), ground, kTextContrast));
    row.lblNote()->setTextColor(ContrastRatio::readableOn(sm.cellNameTextColor(), ground, kTextContrast));
    row.lblDate()->setTextColor(ContrastRatio::readableOn(sm.cellDateTextColor(), ground, kTextContrast));
    row.setTag(sm.styleType());
}
