#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The support mail of the settings screen: a mailto: URL whose subject names
// the device, the system, the build and a new id, handed to the desktop's
// mail program when one takes mailto:. A toast asks the user beforehand to
// let the support address's replies through their mail filters.
class SupportMail
{
public:
    // What the subject tells of this machine.
    struct DeviceFacts
    {
        QString model;         // the machine's model (DMI), else the system's kind
        QString platformName;  // the readable name of the machine identifier
        QString systemVersion; // the system's version
        QString buildNumber;   // this build of the application
    };

    static QString subject(const DeviceFacts &facts, const QString &uuid);
    static QString body();
    // The mail to recipient, values encoded; nullopt without a recipient.
    static std::optional<QUrl> url(const QString &recipient, const DeviceFacts &facts, const QString &uuid);

    static DeviceFacts thisDevice();
    // A new id: 36 characters, upper-case hexadecimal in groups 8-4-4-4-12.
    static QString getUUID();
    // The machine's model as its firmware names it (read from dmiFile,
    // bounded, printable characters only); empty when unknown.
    static QString firmwareModel(const QString &dmiFile = QStringLiteral("/sys/class/dmi/id/product_name"));

    // The toast, then the mail with a new id when a mail program takes it.
    // Without a recipient the offline toast follows and nothing opens.
    static void send();
};
