#pragma once

#include <QPointer>
#include <QWidget>

class PlovikViewController;
class QAbstractButton;
class SearchBar;
class SearchHost;

// The search screen: a search bar over a day list in search mode that shows
// every event of the mini calendar's days whose title holds the word, with
// the rows' usual actions. Return searches (a second search replaces the
// list), cancel reloads every day list and closes the screen. While the
// field has the keyboard, a button over the results takes the first tap
// away from them and gives the keyboard up. Main thread only.
class SearchViewController : public QWidget
{
public:
    static constexpr int kFocusDelayMs = 500;
    static constexpr qreal kFadeInSeconds = 1.0;
    static constexpr qreal kKeyOffFadeSeconds = 0.3;

    explicit SearchViewController(SearchHost &host, QWidget *parent = nullptr);
    ~SearchViewController() override;

    SearchHost &delegate() const { return m_host; }

    // Replaces the result list by a new one for text.
    void showResultList(const QString &text);
    PlovikViewController *resuliList() const { return m_resuliList; }

    void searchBarSearchButtonClicked();
    void searchBarCancelButtonClicked();
    void tapKeyOff();
    void keyboardWasShown();
    void keyboardWasHidden();

    // Once, on the first showing: the bar fades in and takes the keyboard.
    void viewDidLoad();
    // Coming on screen the keyboard is watched (the result list, a child,
    // comes on screen with the screen); leaving it, no longer.
    void viewWillAppear();
    void viewWillDisappear();

    SearchBar *searchbar() const { return m_searchbar; }
    QWidget *searchbarBase() const { return m_searchbarBase; }
    QAbstractButton *btnKeyoff() const { return m_btnKeyoff; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class BarBackground;

    void layoutScreen();
    void removeResultList();
    int stripHeight() const;

    SearchHost &m_host;
    SearchBar *m_searchbar;
    QWidget *m_searchbarBase;
    QAbstractButton *m_btnKeyoff;
    QPointer<PlovikViewController> m_resuliList;
    bool m_viewLoaded = false;
    bool m_watchingKeyboard = false;
    bool m_keyboardUp = false;
};
