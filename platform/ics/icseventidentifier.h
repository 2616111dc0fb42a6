#pragma once

#include "core/store/eventidentifier.h"

// Identifiers of the folder store's events. An ordinary UID gives the common
// form "<calendar>:<UID>" (with "/RID=<RECURRENCE-ID>" for a detached
// occurrence), exactly as EventIdentifier writes it: these texts are parts of
// stored tick and star keys. A UID that itself holds "/RID=" would read as a
// detached occurrence of another series, so its identifier marks the calendar
// part with "!" (calendar identifiers never hold one) and percent-encodes the
// UID's "%" and "/".
namespace IcsEventIdentifier {

QString make(QStringView calendarIdentifier, QStringView uid, QStringView recurrenceId = {});
// The calendar, the UID as the file has it, and the RECURRENCE-ID text.
bool parse(const QString &text, EventIdentifier *out);

} // namespace IcsEventIdentifier
