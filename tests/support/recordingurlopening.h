#pragma once

// A URL route for tests: records every URL handed to it and every question
// whether one could be opened, and answers as told.

#include "core/interfaces/urlopening.h"

#include <QList>
#include <QUrl>

class RecordingUrlOpening : public UrlOpening
{
public:
    bool openURL(const QUrl &url) override
    {
        opened.append(url);
        return answer;
    }

    bool canOpenURL(const QUrl &url) const override
    {
        asked.append(url);
        return canOpenAnswer;
    }

    QList<QUrl> opened;
    mutable QList<QUrl> asked;
    // What an open answers.
    bool answer = true;
    // Whether an application would take a URL.
    bool canOpenAnswer = true;
};
