#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;
class QVBoxLayout;

// The application window: phone-sized by default and resizable, one screen
// as its content, a wait cover and a toast line laid over it. Closing it
// asks the owner what to do (hide to the tray icon or quit); the Quit
// shortcut asks to quit. Main thread only.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 375;
    static constexpr int kDefaultHeight = 667;
    static constexpr int kToastMs = 3000;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the content; the window takes it over.
    void setScreen(QWidget *screen);
    QWidget *screen() const { return m_screen; }

    void showWaitCover();
    void hideWaitCover();
    bool isWaitCoverShown() const;

    void showToast(const QString &text);
    QString toastText() const;

    // Shown, restored from a minimised state and given the focus.
    void bringToFront();

signals:
    void closeRequested();
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOverlays();

    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_screen;
    QWidget *m_waitCover = nullptr;
    QLabel *m_toast = nullptr;
    QTimer *m_toastTimer = nullptr;
};

// The screen shown until the day lists exist: the skin's top bar with
// today's date and the calendars the store offers.
class PlaceholderScreen : public QWidget
{
public:
    explicit PlaceholderScreen(QWidget *parent = nullptr);

    // Reads the date and the calendars again.
    void refresh();
    QString dateText() const { return m_dateText; }
    QStringList calendarTitles() const { return m_calendarTitles; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_dateText;
    QStringList m_calendarTitles;
};
