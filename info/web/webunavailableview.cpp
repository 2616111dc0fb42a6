#include "info/web/webunavailableview.h"

#include "info/widgets/infolook.h"

#include "core/foundation/localizer.h"

#include <QLabel>
#include <QVBoxLayout>

WebUnavailableView::WebUnavailableView(const QString &title, QWidget *parent)
    : QWidget(parent), m_message(new QLabel(L(QStringLiteral("INFO_WEB_UNAVAILABLE")), this))
{
    setWindowTitle(title);
    InfoLook::applyTo(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setFont(InfoLook::font(15));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 24);
    layout->addWidget(m_message);
    layout->addStretch(1);
}
