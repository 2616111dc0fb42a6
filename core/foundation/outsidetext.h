#pragma once

#include <QString>
#include <QStringView>

// Text that came from outside (URLs and their parts, commands of other
// programs and of the watch, notification actions, files of other programs)
// made fit to be written where one line means one record: the log, a
// terminal.
class OutsideText
{
public:
    // Every control character, line or paragraph separator and direction
    // control written as an escape (\n, \r, \t, \xHH, \u{HHHH}), and a
    // backslash as \\, so that the text stays on its line and reads the same
    // wherever it is shown.
    static QString escaped(QStringView text);

    // For a log line: at most maxLength characters of text (never half of
    // one; "…" where it was cut), escaped.
    static QString forLog(QStringView text, qsizetype maxLength = 200);

    // The start of text that fits in maxLength UTF-16 units without half of
    // a character beyond the basic plane: text itself where it fits.
    static QStringView cut(QStringView text, qsizetype maxLength);
};
