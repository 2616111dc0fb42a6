#include "daylist/search/searchviewcontroller.h"

#include "core/foundation/localizer.h"
#include "daylist/header/daytopbar.h"
#include "daylist/list/plovikviewcontroller.h"
#include "daylist/rows/rowactions.h"
#include "daylist/search/searchbar.h"
#include "daylist/search/searchhost.h"
#include "toolkit/animation/animationclocktimer.h"
#include "toolkit/animation/viewanimation.h"
#include "toolkit/animation/viewlayer.h"
#include "toolkit/style/stylemanager.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>

namespace {

constexpr int kBarHeight = 44;

// An invisible button over the results.
class KeyOffButton : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

// The strip behind the search bar: the skin's top bar.
class SearchViewController::BarBackground : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const StyleManager &style = StyleManager::sharedManager();
        p.fillRect(rect(), style.topBarBackColor());
        style.topBarImage().paint(p, QRectF(rect()));
    }
};

SearchViewController::SearchViewController(SearchHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::ClickFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, StyleManager::sharedManager().viewBackColor());
    setPalette(palette);

    m_btnKeyoff = new KeyOffButton(this);
    m_btnKeyoff->setFocusPolicy(Qt::NoFocus);
    m_btnKeyoff->hide();
    m_searchbarBase = new BarBackground(this);
    m_searchbar = new SearchBar(this);
    m_searchbar->setPlaceholder(L(QStringLiteral("SEARCH")));

    connect(m_searchbar, &SearchBar::searchButtonClicked, this, [this] { searchBarSearchButtonClicked(); });
    connect(m_searchbar, &SearchBar::cancelButtonClicked, this, [this] { searchBarCancelButtonClicked(); });
    connect(m_searchbar, &SearchBar::keyboardShown, this, [this] {
        if (m_watchingKeyboard)
            keyboardWasShown();
    });
    connect(m_searchbar, &SearchBar::keyboardHidden, this, [this] {
        if (m_watchingKeyboard)
            keyboardWasHidden();
    });
    connect(m_btnKeyoff, &QAbstractButton::clicked, this, [this] { tapKeyOff(); });
    layoutScreen();
}

SearchViewController::~SearchViewController() = default;

// --- Lifecycle ------------------------------------------------------------------------

void SearchViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_viewLoaded) {
        m_viewLoaded = true;
        viewDidLoad();
    }
    viewWillAppear();
}

void SearchViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        viewWillDisappear();
}

void SearchViewController::viewDidLoad()
{
    // The screen holds the focus until the field takes it, so that the
    // window does not hand it to the field at once.
    setFocus();
    AnimationClockTimer::singleShot(kFocusDelayMs, this, [this] {
        // A search made meanwhile already gave the keyboard up.
        if (!m_resuliList)
            m_searchbar->field()->setFocus();
    });
    for (QWidget *view : {static_cast<QWidget *>(m_searchbar), static_cast<QWidget *>(m_searchbarBase)}) {
        ViewLayer::of(view)->setOpacity(0);
        ViewAnimation(view).step(kFadeInSeconds).opacity(1).start(QStringLiteral("fadeIn"));
    }
}

void SearchViewController::viewWillAppear()
{
    // The result list comes on screen with this one: as a shown child it
    // gets its own show event, which runs its appear steps once.
    m_watchingKeyboard = true;
}

void SearchViewController::viewWillDisappear()
{
    m_watchingKeyboard = false;
}

// --- Layout ----------------------------------------------------------------------------

int SearchViewController::stripHeight() const
{
    return DayTopBar::barHeight();
}

void SearchViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutScreen();
}

void SearchViewController::layoutScreen()
{
    const int strip = stripHeight();
    m_searchbarBase->setGeometry(0, 0, width(), strip);
    m_searchbar->setGeometry(0, strip - kBarHeight, width(), kBarHeight);
    m_btnKeyoff->setGeometry(rect());
    // The result list's own top bar lies under the strip (as high as it): the bar stands in for it.
    if (m_resuliList)
        m_resuliList->setGeometry(rect());
}

// --- Search ------------------------------------------------------------------------------

void SearchViewController::searchBarSearchButtonClicked()
{
    showResultList(m_searchbar->text());
    m_searchbar->field()->clearFocus();
}

void SearchViewController::showResultList(const QString &text)
{
    // Only one result list at a time: the old one goes first.
    removeResultList();
    auto *list = new PlovikViewController(m_host.listHost(), 0, this, DayListPlace::SearchResults);
    list->setSearchText(text);
    // The rows act as a day list's do, whoever hosts the screen.
    list->setRowActionHandler(std::make_unique<RowActions>(list->rowList(), list->appdel()));
    m_resuliList = list;
    layoutScreen();
    list->show();
    list->refresh1();
    m_btnKeyoff->raise();
    m_searchbarBase->raise();
    m_searchbar->raise();
    ViewLayer::of(list)->setOpacity(1.0);
}

void SearchViewController::removeResultList()
{
    delete m_resuliList.data();
}

void SearchViewController::searchBarCancelButtonClicked()
{
    removeResultList();
    m_host.allEventReload();
    m_host.doPopViewController();
}

// --- Keyboard -------------------------------------------------------------------------------

void SearchViewController::tapKeyOff()
{
    m_searchbar->field()->clearFocus();
}

void SearchViewController::keyboardWasShown()
{
    m_keyboardUp = true;
    ViewLayer::of(m_btnKeyoff)->setOpacity(0);
    m_btnKeyoff->show();
    m_btnKeyoff->raise();
    m_searchbarBase->raise();
    m_searchbar->raise();
    ViewAnimation(m_btnKeyoff).step(kKeyOffFadeSeconds).opacity(1).start(QStringLiteral("keyoff"));
}

void SearchViewController::keyboardWasHidden()
{
    m_keyboardUp = false;
    QPointer<SearchViewController> self = this;
    ViewAnimation(m_btnKeyoff).step(kKeyOffFadeSeconds).opacity(0).start(QStringLiteral("keyoff"), [self] {
        // A fade cut short by the keyboard coming back leaves the button up.
        if (self && !self->m_keyboardUp)
            self->m_btnKeyoff->hide();
    });
}
