#include "info/recommended/osusumeappcell.h"

#include "info/recommended/osusumelist.h"
#include "info/widgets/infolook.h"
#include "toolkit/controls/imageview.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kTextLeft = 95;
constexpr int kDescTop = 25;
constexpr int kMaxDescLines = 4;

// The description laid out in width: as many lines as fit in maxHeight, at
// most four, the last one shown cut with an ellipsis when the text goes on.
// The lines' own heights count (a Japanese fallback face is taller).
struct FittedText
{
    QString text;
    int height = 0;
};

FittedText fittedDescription(const QString &text, const QFont &font, int width, int maxHeight)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QList<QTextLine> lines;
    qreal height = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == kMaxDescLines || height + line.height() > maxHeight)
            break;
        height += line.height();
        lines.append(line);
    }
    layout.endLayout();
    FittedText fitted;
    fitted.height = int(std::ceil(height));
    QStringList shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QTextLine &line = lines[i];
        const bool cut = i == lines.size() - 1 && line.textStart() + line.textLength() < text.size();
        shown.append(cut ? metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width)
                         : text.mid(line.textStart(), line.textLength()).trimmed());
    }
    fitted.text = shown.join(QLatin1Char('\n'));
    return fitted;
}

} // namespace

OsusumeAppCell::OsusumeAppCell(QWidget *parent)
    : ListRow(kReuseIdentifier, parent), m_icon(new ImageView(contentView())), m_name(new QLabel(contentView())),
      m_desc(new QLabel(contentView()))
{
    setSwipeEnabled(false);
    QPalette palette = contentView()->palette();
    palette.setColor(QPalette::Window, InfoLook::background());
    palette.setColor(QPalette::WindowText, InfoLook::text());
    contentView()->setPalette(palette);

    m_icon->setGeometry(5, 5, 80, 80);
    m_icon->setCornerRadius(20);
    m_icon->setBorder(QColor(0xcc, 0xcc, 0xcc), 1);

    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(InfoLook::font(14, true));
    m_desc->setTextFormat(Qt::PlainText);
    m_desc->setFont(InfoLook::font(11));
    m_desc->setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

void OsusumeAppCell::setTexts(const OsusumeTexts &texts)
{
    m_fullName = texts.name;
    m_fullDesc = texts.desc;
    layoutLabels();
}

void OsusumeAppCell::resizeEvent(QResizeEvent *event)
{
    ListRow::resizeEvent(event);
    layoutLabels();
}

void OsusumeAppCell::layoutLabels()
{
    const int width = std::max(0, contentView()->width() - 100);
    m_name->setGeometry(kTextLeft, 5, width, 20);
    m_name->setText(QFontMetrics(m_name->font()).elidedText(m_fullName, Qt::ElideRight, width));
    const FittedText fitted = fittedDescription(m_fullDesc, m_desc->font(), width, kHeight - kDescTop);
    m_desc->setText(fitted.text);
    m_desc->setGeometry(kTextLeft, kDescTop, width, fitted.height);
}
