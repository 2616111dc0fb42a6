#include "settings/colors/settingcalcolorviewcontroller.h"

#include "core/foundation/commonlangtools.h"
#include "core/foundation/localizer.h"
#include "core/foundation/notificationcenter.h"
#include "core/foundation/postnames.h"
#include "settings/calendars/calendarcolormark.h"
#include "settings/colors/colopickerviewcontroller.h"
#include "toolkit/style/calendarcolor.h"
#include "toolkit/style/stylemanager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 16;
constexpr int kSampleHeight = 56;
constexpr int kFieldHeight = 240;
constexpr int kButtonHeight = 44;
constexpr qreal kSampleRadius = 5;
constexpr int kNamePixelSize = 17;

// Every screen of the application shows the colour chosen here; the
// calendar's own colour (its folder's colour file) stays.
const QString kCautionJa =
    QStringLiteral("※色設定は本アプリ内のみで保持され、カレンダー自体の色（カレンダーのフォルダの設定）は変わりません。");

} // namespace

SettingCalColorViewController::SettingCalColorViewController(QWidget *parent)
    : ViewController(parent), m_colorPickerController(new ColoPickerViewController), m_lblName(new QLabel),
      m_sampleColorView(new CalendarColorMark(kSampleRadius)), m_btnReset(new QPushButton), m_lblCaution(new QLabel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    m_lblName->setTextFormat(Qt::PlainText);
    m_lblName->setWordWrap(true);
    QFont nameFont = m_lblName->font();
    nameFont.setPixelSize(kNamePixelSize);
    nameFont.setBold(true);
    m_lblName->setFont(nameFont);
    layout->addWidget(m_lblName);
    m_sampleColorView->setFixedHeight(kSampleHeight);
    m_sampleColorView->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_sampleColorView);
    m_colorPickerController->setFixedHeight(kFieldHeight);
    layout->addWidget(m_colorPickerController);
    m_btnReset->setMinimumHeight(kButtonHeight);
    m_btnReset->setCursor(Qt::PointingHandCursor);
    connect(m_btnReset, &QPushButton::clicked, this, [this] { tapReset(); });
    layout->addWidget(m_btnReset);
    m_lblCaution->setTextFormat(Qt::PlainText);
    m_lblCaution->setWordWrap(true);
    layout->addWidget(m_lblCaution);
    layout->addStretch(1);
    setAutoFillBackground(true);

    // Leaving for the background, or quitting, stores the pick as leaving the screen does.
    NotificationCenter::defaultCenter().addObserver(this, PostNames::NOTIFICATION_ENTER_BACK_GROUND,
                                                    [this](const QVariantMap &) { storeChoicedColor(); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &SettingCalColorViewController::storeChoicedColor);
}

SettingCalColorViewController::~SettingCalColorViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SettingCalColorViewController::viewDidLoad()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleManager::sharedManager().viewBackColor());
    palette.setColor(QPalette::WindowText, StyleManager::sharedManager().isDarkMode() ? Qt::white : Qt::black);
    setPalette(palette);
    m_lblName->setText(m_cal.title());
    m_colorPickerController->setSuperChoicedView(m_sampleColorView);
    m_sampleColorView->setColor(CalendarColor::displayColor(m_cal));
    m_btnReset->setText(L(QStringLiteral("Reset_Cal_Color")));
    m_lblCaution->setText(CommonLangTools::isJa() ? kCautionJa : QString());
}

void SettingCalColorViewController::tapReset()
{
    CalendarColorUtil::resetColor(m_cal);
    m_colorPickerController->setChoicedColor(std::nullopt);
    m_sampleColorView->setColor(CalendarColor::displayColor(m_cal));
}

void SettingCalColorViewController::viewWillDisappear()
{
    storeChoicedColor();
}

void SettingCalColorViewController::storeChoicedColor()
{
    if (const std::optional<QColor> color = m_colorPickerController->choicedColor())
        CalendarColorUtil::setColor(CalendarColor::fromQColor(*color), m_cal);
}
