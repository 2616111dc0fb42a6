#include "toolkit/style/skinflags.h"

#include "core/foundation/localizer.h"
#include "core/settings/settingskeys.h"
#include "toolkit/style/skinfamily.h"
#include "toolkit/style/styleinputs.h"

using namespace SkinFamily;

namespace {

const QString &kTabbarColorKey = SettingsKeys::USERDEF_SETTINGS_TABBARCOLOR_TYPE;

} // namespace

int SkinFlags::statusBarStyle() const
{
    return styleType() == 56 ? 0 : 1;
}

bool SkinFlags::isFlatMode() const
{
    return isFlat(styleType());
}

bool SkinFlags::isDarkMode() const
{
    return StyleInputs::isDarkMode();
}

bool SkinFlags::isTabbarDarkColor() const
{
    return isDarkMode() || StyleInputs::integerSetting(kTabbarColorKey) == 1;
}

bool SkinFlags::dispDateForceUSformat() const
{
    return isGrid(styleType()) || isFlat(styleType());
}

int SkinFlags::tableCellSeparatorStyle() const
{
    const qint64 t = styleType();
    if (t == 0 || isDesigner(t) || isMinimal(t) || isFabrics(t) || t == 43 || isFlat(t))
        return 0;
    return 1;
}

QString SkinFlags::sectionHeaderString() const
{
    if (isFlat(styleType()))
        return QStringLiteral(" Next");
    if (isGrid(styleType()))
        return QStringLiteral(" Next Schedule");
    return L(QStringLiteral("NEXT EVENT"));
}
