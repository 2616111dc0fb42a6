#include "toolkit/controls/autorotate.h"

#include "toolkit/style/styleinputs.h"

bool Autorotate::shouldAutorotate()
{
    return StyleInputs::isPad();
}

int Autorotate::supportedInterfaceOrientations()
{
    return Portrait | LandscapeRight | LandscapeLeft;
}
