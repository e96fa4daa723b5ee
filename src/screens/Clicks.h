#pragma once

// A player's clicks through the screens, for the programs that drive them
// without a player: the picture tools, the benchmarks and the tests.

#include "app/Application.h"

#include <string_view>

namespace screens {

// Clicks the widget named on the screen named; throws std::logic_error when
// the screen has no such widget.
void click(app::Application& app, std::string_view screen, std::string_view widget);

// From the title screen to the ready screen of a game at the level (1 to 3),
// as a player gets there: the level's button, OK, START. Starts the program
// first when it has not started.
void startGame(app::Application& app, int level);

} // namespace screens
