#pragma once

#include <QtGlobal>

// Which skin is chosen: the stored USERDEF_SETTINGS_STYLE_SELECT, read at each
// call so that a skin written anywhere counts for the very next question.
class SkinChoice
{
public:
    qint64 styleType() const;
    // Writes the skin through the settings store.
    void setStyleType(qint64 styleType);
};

// A part of the skin registry: each of its answers follows the chosen skin.
class SkinPart
{
protected:
    explicit SkinPart(const SkinChoice &choice) : m_choice(choice) {}

    qint64 styleType() const { return m_choice.styleType(); }

private:
    const SkinChoice &m_choice;
};
