#include "toolkit/util/safearea.h"

QMargins SafeArea::getNowSafearea()
{
    return {0, 0, 0, 0};
}
