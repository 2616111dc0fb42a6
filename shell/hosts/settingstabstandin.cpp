#include "shell/hosts/settingstabstandin.h"

#include "core/foundation/localizer.h"
#include "toolkit/navigation/navigationstack.h"

#include <QLabel>
#include <QVBoxLayout>

SettingsTabStandIn::SettingsTabStandIn(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    setWindowTitle(L("SETTINGS"));
    setAutoFillBackground(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(L("SETTINGS"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

void SettingsTabStandIn::openMenuAt(int menuKey)
{
    if (menuKey > kLastMenuKey)
        return;
    if (m_navigation)
        m_navigation->setBarHidden(false);
    m_openedMenu = menuKey;
    m_label->setText(QStringLiteral("%1\n#%2").arg(L("SETTINGS")).arg(menuKey));
}
