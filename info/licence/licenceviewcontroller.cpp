#include "info/licence/licenceviewcontroller.h"

#include "info/widgets/infolook.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// What this build ships: the libraries it links and the fonts it asks for,
// each with the name of its licence. The packages' own copyright files hold
// the full texts.
const char *const kAcknowledgements =
    "▪︎Qt %1 (Qt Base, Qt SVG, Qt Multimedia, Qt Text to Speech, Qt WebEngine)\n"
    "The Qt Company Ltd. and other contributors.\n"
    "GNU Lesser General Public License, version 3 (LGPL-3.0).\n"
    "\n"
    "▪︎Chromium (inside Qt WebEngine)\n"
    "The Chromium Authors and the authors of the components it includes.\n"
    "BSD 3-Clause License, and the licences of those components.\n"
    "\n"
    "▪︎libical\n"
    "Mozilla Public License 2.0 (MPL-2.0) or GNU Lesser General Public License 2.1 (LGPL-2.1).\n"
    "\n"
    "▪︎libplist\n"
    "GNU Lesser General Public License 2.1 or later (LGPL-2.1+).\n"
    "\n"
    "▪︎Flite (the speech engine of Qt Text to Speech)\n"
    "Carnegie Mellon University and the University of Edinburgh.\n"
    "A BSD-style licence (the Flite licence).\n"
    "\n"
    "▪︎Fonts\n"
    "Noto Sans CJK, Noto Color Emoji: SIL Open Font License 1.1 (OFL-1.1).\n"
    "Liberation 2: SIL Open Font License 1.1 (OFL-1.1).\n"
    "DejaVu: the Bitstream Vera Fonts licence, with the DejaVu changes in the public domain.\n"
    "\n"
    "▪︎System libraries used through Qt\n"
    "ICU (Unicode License), FreeType (FreeType License), HarfBuzz (MIT License), "
    "zlib (zlib License), libpng (PNG Reference Library License), libjpeg-turbo (IJG and BSD-style licences), "
    "D-Bus (AFL-2.1 or GPL-2.0+), GLib (LGPL-2.1+).\n"
    "\n"
    "The full licence texts are in /usr/share/doc/<package>/copyright of the Debian packages of this build.\n"
    "---\n"
    "効果音・画像素材：本アプリのビルド時に、本アプリ自身のツール（tools/soundgen、tools/artgen）で生成しています。"
    "外部の素材は使用していません。\n"
    "Sound effects and images: made at build time by this application's own tools; no outside material.\n";

} // namespace

LicenceViewController::LicenceViewController(QWidget *parent) : QWidget(parent), m_textview(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Licence"));
    InfoLook::applyTo(this);
    m_textview->setPalette(palette());
    m_textview->setReadOnly(true);
    m_textview->setFrameShape(QFrame::NoFrame);
    m_textview->setFont(InfoLook::font(13));
    m_textview->setPlainText(acknowledgements());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 0);
    layout->addWidget(m_textview);
}

QString LicenceViewController::acknowledgements()
{
    return QString::fromUtf8(kAcknowledgements).arg(QString::fromLatin1(qVersion()));
}
