#include "toolkit/style/skinchoice.h"

#include "core/settings/settingskeys.h"
#include "toolkit/style/styleinputs.h"

qint64 SkinChoice::styleType() const
{
    return StyleInputs::integerSetting(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT);
}

void SkinChoice::setStyleType(qint64 styleType)
{
    StyleInputs::setIntegerSetting(SettingsKeys::USERDEF_SETTINGS_STYLE_SELECT, styleType);
}
