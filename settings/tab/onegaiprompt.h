#pragma once

#include "toolkit/sheets/alertpresenter.h"

#include <functional>

// The settings screen's offer of the author's request, on a
// Japanese-language device after enough launches: a sheet whose buttons show
// the request, put it off (the launch count from 0 or 35) or turn it off for
// good.
namespace OnegaiPrompt {

constexpr qint64 kShowFrom = 51;
constexpr qint64 kLater = 0;
constexpr qint64 kNever = -99999;
constexpr qint64 kCloseNow = 35;

// Whether the launches counted call for the offer.
bool isDue();
// The sheet over anchor; "show" presents the request.
AlertRequest request(QWidget *anchor, std::function<void()> show);

} // namespace OnegaiPrompt
