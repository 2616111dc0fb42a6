#include "platform/ics/icscalendarfile.h"

#include "platform/ics/icsfileio.h"
#include "platform/ics/icsinputguard.h"

IcsCalendarFile IcsCalendarFile::read(const QString &path, qint64 maxSize)
{
    QByteArray text;
    QString error;
    if (!IcsFileIo::readRegular(path, maxSize, &text, &error)) {
        IcsCalendarFile file;
        file.error = error;
        return file;
    }
    return parse(std::move(text));
}

IcsCalendarFile IcsCalendarFile::parse(QByteArray text)
{
    IcsCalendarFile file;
    IcsInputGuard::dropByteOrderMark(&text);
    if (IcsInputGuard::check(text, &file.error) && IcsAdapter::parse(text, &file.series, &file.error))
        file.text = std::move(text);
    else
        file.series.clear();
    return file;
}
