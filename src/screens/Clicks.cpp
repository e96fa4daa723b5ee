/*
 * Clicks widgets by name: click finds one on the named screen and hands it to Application::click;
 * startGame chains three such clicks on Form1, level 2 clicking cmd2.
 */
#include "screens/Clicks.h"

#include <stdexcept>
#include <string>

namespace screens {

void click(app::Application& app, std::string_view screen, std::string_view widget)
{
    app::Widget* target = app.screen(screen).find(widget);
    if (!target)
        throw std::logic_error("no widget " + std::string(widget) + " on " + std::string(screen));
    app.click(*target);
}

void startGame(app::Application& app, int level)
{
    if (!app.active())
        app.start();
    click(app, "Form1", "cmd" + std::to_string(level));
    click(app, "Form1", "cmdok");
    click(app, "Form1", "cmd4");
}

} // namespace screens
