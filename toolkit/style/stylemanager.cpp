#include "toolkit/style/stylemanager.h"

StyleManager &StyleManager::sharedManager()
{
    static StyleManager manager;
    return manager;
}
