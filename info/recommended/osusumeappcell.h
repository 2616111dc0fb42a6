#pragma once

#include "toolkit/list/listrow.h"

class ImageView;
class QLabel;
struct OsusumeTexts;

// One row of the recommended-apps list, 90 points high: the icon (80 x 80,
// rounded), the name on one line and the description on up to four.
class OsusumeAppCell : public ListRow
{
public:
    static constexpr int kHeight = 90;
    static inline const QString kReuseIdentifier = QStringLiteral("cell");

    explicit OsusumeAppCell(QWidget *parent = nullptr);

    void setTexts(const OsusumeTexts &texts);
    ImageView *iconView() const { return m_icon; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *descLabel() const { return m_desc; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutLabels();

    ImageView *m_icon;
    QLabel *m_name;
    QLabel *m_desc;
    QString m_fullName;
    QString m_fullDesc;
};
