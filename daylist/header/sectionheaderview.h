#pragma once

#include <QWidget>

class ImageView;
class TextLabel;

// The band over a section of a day list: the skin's header image with a
// label in the skin's header font (the countdown of the timed section).
class SectionHeaderView : public QWidget
{
public:
    explicit SectionHeaderView(QWidget *parent = nullptr);

    TextLabel *label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_image;
    TextLabel *m_label;
};
