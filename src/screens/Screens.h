#pragma once

// The program's six screens, registered in registry order.

#include "app/Application.h"
#include "game/RandomSource.h"

namespace screens {

void addAll(app::Application& app, game::RandomSource& random);

// The six screens as their descriptions build them, without any handler: the
// desktop's render and the page's ?layouts are compared with each other.
void addAsDesigned(app::Application& app);

} // namespace screens
