#pragma once

// For test executables built with testmain_web.cpp: whether they run on a
// virtual X display of their own. Web-view cases skip without one.
namespace testenv {

bool hasVirtualDisplay();

} // namespace testenv
