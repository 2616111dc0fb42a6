#pragma once

#include "toolkit/navigation/navigationstack.h"

// The application's navigation controller: the toolkit's stack of screens,
// with no behaviour of its own.
class MyUINavigationController : public NavigationStack
{
    Q_OBJECT
public:
    using NavigationStack::NavigationStack;
};
